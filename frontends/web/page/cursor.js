'use strict';
// The cursor's underline on its own canvas (#cursor), blinking by itself while the program
// waits for a key.

algebraPage.cursor = (() => {
  const kWidth = 640;
  const kHeight = 350;
  // The PC's cursor changed between on and off about every 16 frames of its 60 Hz screen.
  const kBlinkMillis = 267;

  const cursorCtx = document.getElementById('cursor').getContext('2d');

  const cursor = {visible: false, row: 1, col: 1, x: 0, y: 0, picture: null, lit: false};

  // The picture rows that the cursor last covered on the monitor.
  const cursorRows = {first: 0, end: 0};

  function drawCursor() {
    const {enlarge} = algebraPage.monitor;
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
  function show(visible, row, col, x, y, picture) {
    Object.assign(cursor, {visible, row, col, x, y, picture, lit: true});
    drawCursor();
  }

  setInterval(() => {
    cursor.lit = !cursor.lit;
    if (cursor.visible) drawCursor();
  }, kBlinkMillis);

  return {
    show,
    // Where the cursor stands, in text rows and columns.
    place: () => ({visible: cursor.visible, row: cursor.row, col: cursor.col}),
  };
})();
