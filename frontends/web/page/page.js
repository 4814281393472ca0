'use strict';
// The page around the program: the monitor on the canvas, the keyboard, the speaker, the
// settings file in local storage and the end of a run. The program (algebra.js) calls the
// methods of `algebraPage`; it runs on this page's event loop and sleeps whenever it waits.

const algebraPage = (() => {
  const kWidth = 640;
  const kHeight = 350;
  // The PC's cursor changed between on and off about every 16 frames of its 60 Hz screen.
  const kBlinkMillis = 267;
  const kToneVolume = 0.08;
  const kStoragePrefix = 'QuarvelinAlgebra/';
  const kExtendedKey = 256;
  const kNoKey = -1;
  // Storage outcomes, as the program's settings-file layer expects them.
  const kDone = 0, kMissing = 1, kUnavailable = 2, kFull = 3;

  const stage = document.getElementById('stage');
  const monitor = document.getElementById('monitor');
  const screen = document.getElementById('screen');
  const screenCtx = screen.getContext('2d', {alpha: false});
  const cursorCanvas = document.getElementById('cursor');
  const cursorCtx = cursorCanvas.getContext('2d');
  const scaled = document.getElementById('scaled');
  const scaledCtx = scaled.getContext('2d', {alpha: false});
  const notice = document.getElementById('notice');
  const report = document.getElementById('report');
  const again = document.getElementById('again');
  const offer = document.getElementById('offer');
  const loading = document.getElementById('loading');
  const trouble = document.getElementById('trouble');
  const spoken = document.getElementById('spoken');

  // ---- The monitor: the largest 4:3 picture that fits the window beside the keypad ----

  // The whole-number enlargement of the picture that #scaled holds, each way.
  const enlargement = {x: 0, y: 0};

  // Copies picture rows [first, end), with the cursor over them, into #scaled, every pixel a
  // block of the enlargement's size.
  function enlarge(first, end) {
    const {x, y} = enlargement;
    scaledCtx.imageSmoothingEnabled = false;
    for (const source of [screen, cursorCanvas]) {
      scaledCtx.drawImage(
          source, 0, first, kWidth, end - first, 0, first * y, kWidth * x, (end - first) * y);
    }
  }

  function fitMonitor() {
    const width = Math.floor(Math.min(stage.clientWidth, stage.clientHeight * 4 / 3));
    const height = Math.floor(width * 3 / 4);
    monitor.style.width = `${width}px`;
    monitor.style.height = `${height}px`;
    // The largest whole enlargement that the monitor's device pixels hold; the browser's smooth
    // scaling does the rest.
    const ratio = window.devicePixelRatio || 1;
    const x = Math.max(1, Math.floor(width * ratio / kWidth));
    const y = Math.max(1, Math.floor(height * ratio / kHeight));
    if (x === enlargement.x && y === enlargement.y) return;
    Object.assign(enlargement, {x, y});
    scaled.width = kWidth * x;
    scaled.height = kHeight * y;
    enlarge(0, kHeight);
  }
  new ResizeObserver(fitMonitor).observe(stage);
  fitMonitor();
  screen.focus();

  let firstPictureMs = null;

  function show(pixels, first, end) {
    screenCtx.putImageData(new ImageData(pixels, kWidth, end - first), 0, first);
    enlarge(first, end);
    if (firstPictureMs === null) {
      firstPictureMs = performance.now();
      loading.remove();
      screen.focus();
    }
  }

  // ---- The screen's words, read aloud by a screen reader from a live region ----

  // Enough lines to hear the last screen again, not so many that the page grows all session.
  const kSpokenLines = 40;

  function speak(lines) {
    for (const line of lines.split('\n')) {
      const said = document.createElement('div');
      said.textContent = line;
      spoken.append(said);
    }
    while (spoken.childElementCount > kSpokenLines) spoken.firstElementChild.remove();
  }

  // ---- The cursor, blinking on its own while the program waits for a key ----

  const cursor = {visible: false, row: 1, col: 1, x: 0, y: 0, picture: null, lit: false};

  // The picture rows that the cursor last covered on #scaled.
  const cursorRows = {first: 0, end: 0};

  function drawCursor() {
    cursorCtx.clearRect(0, 0, kWidth, kHeight);
    if (cursorRows.end > cursorRows.first) enlarge(cursorRows.first, cursorRows.end);
    cursorRows.end = cursorRows.first;
    if (cursor.visible && cursor.lit) {
      cursorCtx.putImageData(cursor.picture, cursor.x, cursor.y);
      Object.assign(cursorRows, {first: cursor.y, end: cursor.y + cursor.picture.height});
      enlarge(cursorRows.first, cursorRows.end);
    }
  }

  // The cursor starts lit wherever it moves, so the learner sees at once where typing goes.
  function showCursor(visible, row, col, x, y, picture) {
    Object.assign(cursor, {visible, row, col, x, y, picture, lit: true});
    drawCursor();
  }

  setInterval(() => {
    cursor.lit = !cursor.lit;
    if (cursor.visible) drawCursor();
  }, kBlinkMillis);

  // ---- The speaker: square waves through Web Audio, one after another ----

  // Browsers let a page sound only after a gesture: tones asked for before the first key wait
  // here and play, in order, once the learner has pressed one.
  const speaker = {context: null, output: null, pending: [], queueEnd: 0, log: []};

  function enableSpeaker() {
    if (speaker.context) {
      if (speaker.context.state === 'suspended') speaker.context.resume();
      return;
    }
    const AudioContextClass = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextClass) return;
    speaker.context = new AudioContextClass();
    speaker.output = speaker.context.createGain();
    speaker.output.gain.value = kToneVolume;
    speaker.output.connect(speaker.context.destination);
    speaker.context.resume();
    for (const t of speaker.pending.splice(0)) scheduleTone(t.hz, t.seconds);
  }

  function scheduleTone(hz, seconds) {
    const context = speaker.context;
    const start = Math.max(context.currentTime, speaker.queueEnd);
    speaker.queueEnd = start + seconds;
    speaker.log.push({hz, seconds, start});
    if (!(hz > 0) || !(seconds > 0)) return;
    const oscillator = context.createOscillator();
    oscillator.type = 'square';
    oscillator.frequency.value = hz;
    oscillator.connect(speaker.output);
    oscillator.start(start);
    oscillator.stop(start + seconds);
  }

  function tone(hz, seconds) {
    if (speaker.context) {
      scheduleTone(hz, seconds);
    } else {
      speaker.pending.push({hz, seconds});
    }
  }

  // ---- Keys: the console's key table; the browser's own use of these keys is suppressed ----

  const kNamedKeys = {Enter: 13, Backspace: 8, Tab: 9, Escape: 27};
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
  let running = true;
  let restartWaiter = null;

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

  document.addEventListener('keydown', (event) => {
    const key = keyOf(event);
    if (key === null) return;
    event.preventDefault();
    enableSpeaker();
    if (running) {
      deliverKey(key);
    } else if (key === kNamedKeys.Enter) {
      startAgain();
    }
  });
  screen.addEventListener('pointerdown', () => {
    enableSpeaker();
    screen.focus();
  });

  // The oldest queued key the PC has a code for.
  function takeKey() {
    while (keys.length) {
      const code = codeOf(keys.shift());
      if (code !== kNoKey) return code;
    }
    return kNoKey;
  }

  function waitKey(timeoutMs) {
    const queued = takeKey();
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

  // ---- The settings file: one local-storage entry per file name ----

  function storage() {
    const store = window.localStorage;
    if (!store) throw new DOMException('Local storage is switched off', 'SecurityError');
    return store;
  }

  function failureOf(error) {
    const full = error &&
        (error.name === 'QuotaExceededError' || error.name === 'NS_ERROR_DOM_QUOTA_REACHED' ||
         error.code === 22);
    return full ? kFull : kUnavailable;
  }

  // File contents are bytes; each is kept as one character of the stored string.
  function readFile(name) {
    try {
      const bytes = storage().getItem(kStoragePrefix + name);
      return bytes === null ? {status: kMissing} : {status: kDone, bytes};
    } catch (error) {
      return {status: failureOf(error)};
    }
  }

  function storageUsable() {
    try {
      storage();
      return kDone;
    } catch (error) {
      return failureOf(error);
    }
  }

  // One storage write holds the whole file, so a write that fails leaves the old one.
  function writeFile(name, bytes) {
    try {
      storage().setItem(kStoragePrefix + name, bytes);
      return kDone;
    } catch (error) {
      return failureOf(error);
    }
  }

  // ---- The end of a run, and starting again ----

  let lastRun = {status: null, report: ''};

  function programEnded(status, failureReport) {
    running = false;
    keys.length = 0;
    lastRun = {status, report: failureReport};
    report.textContent = failureReport;
    report.hidden = failureReport === '';
    offer.hidden = false;
    notice.classList.add('shown');
    again.focus();
  }

  function waitForRestart() {
    return new Promise((resolve) => {
      restartWaiter = resolve;
    });
  }

  function startAgain() {
    if (!restartWaiter) return;
    const wake = restartWaiter;
    restartWaiter = null;
    notice.classList.remove('shown');
    running = true;
    screen.focus();
    wake();
  }
  again.addEventListener('click', startAgain);

  // A sentence for whoever is at the screen, and below it what a developer needs to know.
  function tell(sentence, detail) {
    trouble.replaceChildren(...sentence);
    trouble.hidden = false;
    report.textContent = detail;
    report.hidden = detail === '';
    offer.hidden = true;
    loading.remove();
    notice.classList.add('shown');
    // No keys can help now.
    document.body.classList.add('stopped');
  }

  function fail(what) {
    lastRun = {status: 1, report: String(what)};
    // The program itself has stopped (it could not load, or it broke): nothing to start again.
    const sentence = firstPictureMs === null ?
        'Quarvelin Algebra could not be loaded. Check that this computer is connected to the ' +
            'internet and reload the page; if it still does not start, this browser may be ' +
            'too old for it.' :
        'Quarvelin Algebra stopped because of an error. Reload the page to start again.';
    tell([sentence], `The program stopped: ${what}`);
  }

  function code(text) {
    const element = document.createElement('code');
    element.textContent = text;
    return element;
  }

  // A browser does not let a page opened from a file load its program.
  function refuseFile() {
    tell(
        [
          'Quarvelin Algebra has to be opened through a web server, not as a file: the ' +
              'browser does not let a page from a file start the program. On the computer ' +
              'that holds it, run ',
          code('frontends/web/serve.sh'), ' and open ', code('http://127.0.0.1:8080/'),
          ', or put the page on any web server.'
        ],
        '');
  }

  // ---- Loading the program, and keeping the page for a visit without the network ----

  function start() {
    if (location.protocol === 'file:') {
      refuseFile();
      return;
    }
    const program = document.createElement('script');
    program.src = 'algebra.js';
    program.onerror = () => fail('algebra.js could not be fetched');
    document.body.append(program);
    if ('serviceWorker' in navigator) {
      window.addEventListener('load', () => {
        navigator.serviceWorker.register('sw.js').catch(
            (error) => console.warn(`The page cannot be kept for offline use: ${error}`));
      });
    }
  }

  // ---- A read-only look at the program for the page's tests (?test in the address) ----

  if (new URLSearchParams(location.search).has('test')) {
    window.algebraTest = Object.freeze({
      // Nothing is on the screen until the program has loaded and shown its first picture.
      screenText: () =>
          (firstPictureMs === null ? '' : Module.UTF8ToString(Module._algebra_screen_text())),
      screenMode: () => (Module._algebra_screen_mode() === 1 ? 'graphics' : 'text'),
      cursor: () => ({visible: cursor.visible, row: cursor.row, col: cursor.col}),
      firstPictureMs: () => firstPictureMs,
      tones: () => speaker.log.map((t) => ({...t})),
      pendingTones: () => speaker.pending.length,
      speakerState: () => (speaker.context ? speaker.context.state : 'off'),
      running: () => running,
      lastRun: () => ({...lastRun}),
      storageKey: (name) => kStoragePrefix + name,
    });
  }

  return {
    show,
    showCursor,
    takeKey,
    waitKey,
    tone,
    readFile,
    storageUsable,
    writeFile,
    programEnded,
    waitForRestart,
    fail,
    speak,
    start
  };
})();

var Module = {
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
  onAbort: (what) => algebraPage.fail(what),
};
algebraPage.start();
