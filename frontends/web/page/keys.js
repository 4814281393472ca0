'use strict';
// Keys: the browser's key events as the console's keys, queued until the program takes them.
// The browser's own use of the keys the program takes is suppressed.

algebraPage.keys = (() => {
  const kExtendedKey = 256;
  const kNoKey = -1;

  const screen = document.getElementById('screen');

  const kNamedKeys = {Enter: 13, Backspace: 8, Escape: 27};
  const kScanCodes = {
    ArrowUp: 72,
    ArrowDown: 80,
    ArrowLeft: 75,
    ArrowRight: 77,
    Home: 71,
    End: 79,
    PageUp: 73,
    PageDown: 81,
    Insert: 82,
    Delete: 83,
    F1: 59,
    F2: 60,
    F3: 61,
    F4: 62,
    F5: 63,
    F6: 64,
    F7: 65,
    F8: 66,
    F9: 67,
    F10: 68,
    F11: 133,
    F12: 134,
  };

  // Alt with a digit or a letter is a key without a character, as on the PC: 0 and the scan
  // code of the Alt combination, by the key's place on the keyboard.
  const kAltLetterRows = [['QWERTYUIOP', 16], ['ASDFGHJKL', 30], ['ZXCVBNM', 44]];
  function altScanCode(code) {
    const digit = /^Digit([0-9])$/.exec(code || '');
    if (digit) return digit[1] === '0' ? 129 : 119 + Number(digit[1]);
    const letter = /^Key([A-Z])$/.exec(code || '');
    if (!letter) return 0;
    for (const [letters, first] of kAltLetterRows) {
      if (letters.includes(letter[1])) return first + letters.indexOf(letter[1]);
    }
    return 0;
  }

  // A key as the program takes it: a number, or for a character typed before the program has
  // loaded, its code point, translated to CP437 once the program can do it.
  function keyOf(event) {
    if (event.isComposing || event.metaKey) return null;
    const altGraph = event.getModifierState && event.getModifierState('AltGraph');
    if (event.altKey && !event.ctrlKey && !altGraph && altScanCode(event.code)) {
      return kExtendedKey + altScanCode(event.code);
    }
    // Ctrl and Alt combinations stay the browser's (reload, close, copy), AltGr characters not.
    if ((event.ctrlKey || event.altKey) && !altGraph) return null;
    if (event.key in kNamedKeys) return kNamedKeys[event.key];
    if (event.key in kScanCodes) return kExtendedKey + kScanCodes[event.key];
    const chars = [...event.key];
    return chars.length === 1 ? {codePoint: chars[0].codePointAt(0)} : null;
  }

  function codeOf(key) {
    if (typeof key === 'number') return key;
    const code = Module._algebra_cp437_from_unicode(key.codePoint);
    return code > 0 ? code : kNoKey;
  }

  const keys = [];
  let keyWaiter = null;

  function deliverKey(key) {
    // A waiting program is a loaded one, so the key can be translated at once.
    if (keyWaiter && codeOf(key) !== kNoKey) {
      const wake = keyWaiter;
      keyWaiter = null;
      wake(codeOf(key));
    } else {
      keys.push(key);
    }
  }

  // A focused button or link keeps its keys: Enter and Space press it. Tab, which no screen asks
  // for, moves the focus as on any page.
  function forTheProgram(event) {
    if (event.key === 'Tab') return false;
    return !(event.target instanceof Element && event.target.closest('button, a'));
  }

  document.addEventListener('keydown', (event) => {
    if (!forTheProgram(event)) return;
    const key = keyOf(event);
    if (key === null) return;
    event.preventDefault();
    algebraPage.speaker.enable();
    if (algebraPage.run.running()) {
      deliverKey(key);
    } else if (key === kNamedKeys.Enter) {
      algebraPage.run.startAgain();
    }
  });
  screen.addEventListener('pointerdown', () => {
    algebraPage.speaker.enable();
    screen.focus();
  });

  // The oldest queued key the PC has a code for.
  function take() {
    while (keys.length) {
      const code = codeOf(keys.shift());
      if (code !== kNoKey) return code;
    }
    return kNoKey;
  }

  function wait(timeoutMs) {
    const queued = take();
    if (queued !== kNoKey) return Promise.resolve(queued);
    return new Promise((resolve) => {
      let timer = null;
      keyWaiter = (code) => {
        if (timer !== null) clearTimeout(timer);
        resolve(code);
      };
      if (timeoutMs >= 0) {
        timer = setTimeout(() => {
          keyWaiter = null;
          resolve(kNoKey);
        }, timeoutMs);
      }
    });
  }

  // Forgets the keys that the program did not take.
  function drop() {
    keys.length = 0;
  }

  return {take, wait, drop};
})();
