'use strict';
// The cursor's underline on its own canvas (#cursor), blinking by itself while the program
// waits for a key.

algebraPage.cursor = (() => {
  const cursorCanvas = document.getElementById('cursor');
  const cursorCtx = cursorCanvas.getContext('2d');

  const cursor = {visible: false, row: 1, col: 1, x: 0, y: 0, picture: null, lit: false};

  // The picture rows that the cursor last covered on the monitor.
  const cursorRows = {first: 0, end: 0};

  function drawCursor() {
    const {enlarge} = algebraPage.monitor;
    // Only the underline is ever drawn on the canvas: clearing its rows clears it.
    if (cursorRows.end > cursorRows.first) {
      const {first, end} = cursorRows;
      cursorCtx.clearRect(0, first, cursorCanvas.width, end - first);
      enlarge(first, end);
    }
    cursorRows.end = cursorRows.first;
    if (cursor.visible && cursor.lit) {
      cursorCtx.putImageData(cursor.picture, cursor.x, cursor.y);
      Object.assign(cursorRows, {first: cursor.y, end: cursor.y + cursor.picture.height});
      enlarge(cursorRows.first, cursorRows.end);
    }
  }

  const blink = {millis: 0, timer: null};
  // A learner who asks for less motion sees the cursor lit and still.
  const still = window.matchMedia('(prefers-reduced-motion: reduce)');

  function blinkEvery(millis) {
    if (millis === blink.millis) return;
    clearInterval(blink.timer);
    blink.millis = millis;
    blink.timer = null;
    if (still.matches) return;
    blink.timer = setInterval(() => {
      cursor.lit = !cursor.lit;
      if (cursor.visible) drawCursor();
    }, millis);
  }

  still.addEventListener('change', () => {
    const {millis} = blink;
    blink.millis = 0;
    blinkEvery(millis);
    cursor.lit = true;
    drawCursor();
  });

  // The cursor starts lit wherever it moves, so the learner sees at once where typing goes; it
  // is on and off by turns for `blinkMillis` each.
  function show(visible, row, col, x, y, picture, blinkMillis) {
    Object.assign(cursor, {visible, row, col, x, y, picture, lit: true});
    blinkEvery(blinkMillis);
    drawCursor();
  }

  return {
    show,
    // Where the cursor stands, in text rows and columns.
    place: () => ({visible: cursor.visible, row: cursor.row, col: cursor.col}),
    // The picture rows [first, end) that the underline covers on its canvas.
    rows: () => cursorRows,
  };
})();
