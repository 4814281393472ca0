'use strict';
// The on-screen keypad for a touch screen without a keyboard, and the key that brings up the
// system keyboard for anything the keypad lacks. Both press keys the way a physical keyboard
// does, as key events on the focused element, so the program takes them through the page's one
// key path and in the order they were pressed.

(() => {
  const keypad = document.getElementById('keypad');
  const showButton = document.getElementById('keypad-show');
  const hideButton = document.getElementById('keypad-hide');
  const abc = document.getElementById('keypad-abc');
  const typing = document.getElementById('typing');
  const screen = document.getElementById('screen');
  // A finger is the main pointer: a phone or a tablet.
  const touchFirst = window.matchMedia('(pointer: coarse)');

  // The keys go where typing goes: the hidden field while the system keyboard is up, else the
  // monitor, even when the key was pressed from the keyboard on a focused keypad key.
  function pressKey(key) {
    const target = document.activeElement === typing ? typing : screen;
    for (const type of ['keydown', 'keyup']) {
      target.dispatchEvent(new KeyboardEvent(type, {key, bubbles: true, cancelable: true}));
    }
  }

  function showKeypad(shown) {
    const toggled = document.activeElement === showButton || document.activeElement === hideButton;
    keypad.dataset.shown = String(shown);
    showButton.dataset.shown = String(!shown);
    // The button that was clicked is gone: typing goes to the monitor again.
    if (toggled) screen.focus();
  }

  // ---- The keypad's own keys ----

  function pressOnTap(button) {
    // The key acts on the tap, and focus stays where typing goes.
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      button.classList.add('pressed');
    });
    button.addEventListener('mousedown', (event) => event.preventDefault());
    for (const type of ['pointerup', 'pointercancel', 'pointerleave']) {
      button.addEventListener(type, () => button.classList.remove('pressed'));
    }
  }

  for (const button of keypad.querySelectorAll('button')) pressOnTap(button);
  for (const button of keypad.querySelectorAll('button[data-key]')) {
    button.addEventListener('click', () => pressKey(button.dataset.key));
  }
  hideButton.addEventListener('click', () => showKeypad(false));
  showButton.addEventListener('click', () => showKeypad(true));

  // ---- The system keyboard, typing into a field the learner never sees ----

  // A phone's keyboard often gives no key events, only the field's new text: what it added is
  // pressed as keys and what it took away as Backspace.
  let typed = '';
  let composing = false;
  // The most characters a line entry takes: it passes over the rest of a line, so a pasted
  // line longer than that loses its tail here, at once, rather than key by key in the program.
  const kEntryLength = 255;

  function pressWhatChanged() {
    const value = typing.value;
    // What stays of the text before, in whole characters.
    const before = [...typed];
    let same = 0;
    let at = 0;
    while (same < before.length && value.startsWith(before[same], at)) at += before[same++].length;
    for (let i = same; i < before.length; ++i) pressKey('Backspace');
    value.slice(at).split('\n').forEach((line, i) => {
      if (i > 0) pressKey('Enter');
      let taken = 0;
      for (const ch of line) {
        if (taken++ === kEntryLength) break;
        pressKey(ch);
      }
    });
    typed = value;
    // The field is emptied now and then, away from a word the keyboard is still building.
    if (value.length > 32) {
      typing.value = '';
      typed = '';
    }
  }

  typing.addEventListener('compositionstart', () => {
    composing = true;
  });
  typing.addEventListener('compositionend', () => {
    composing = false;
    pressWhatChanged();
  });
  typing.addEventListener('input', () => {
    if (!composing) pressWhatChanged();
  });
  // Where the system keyboard covers the page rather than shrinking it, the page keeps to the
  // part still seen, so the monitor stays above the keyboard.
  function keepAboveKeyboard() {
    const seen = window.visualViewport;
    const typingNow = document.body.classList.contains('typing');
    document.body.style.height = seen && typingNow ? `${seen.height}px` : '';
  }
  window.visualViewport?.addEventListener('resize', keepAboveKeyboard);

  typing.addEventListener('focus', () => {
    typing.value = '';
    typed = '';
    document.body.classList.add('typing');
    keepAboveKeyboard();
  });
  // Closing the system keyboard brings the keypad back, and the field goes until it is wanted
  // again.
  typing.addEventListener('blur', () => {
    typing.hidden = true;
    document.body.classList.remove('typing');
    keepAboveKeyboard();
  });

  abc.addEventListener('click', () => {
    if (document.activeElement === typing) {
      screen.focus();
    } else {
      typing.hidden = false;
      typing.focus();
    }
  });

  showKeypad(touchFirst.matches);
  touchFirst.addEventListener('change', () => showKeypad(touchFirst.matches));
})();
