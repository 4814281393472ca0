'use strict';
// The monitor: the program's picture on a canvas pixel for pixel (#screen), shown enlarged by
// whole numbers on #scaled, in the largest 4:3 box that fits the window beside the keypad.

algebraPage.monitor = (() => {
  const room = document.getElementById('room');
  const monitor = document.getElementById('monitor');
  const screen = document.getElementById('screen');
  const screenCtx = screen.getContext('2d', {alpha: false});
  const cursorCanvas = document.getElementById('cursor');
  const scaled = document.getElementById('scaled');
  const scaledCtx = scaled.getContext('2d', {alpha: false});
  // The picture's size, as the canvas that holds it pixel for pixel has it.
  const kWidth = screen.width;
  const kHeight = screen.height;

  // The whole-number enlargement of the picture that #scaled holds, each way.
  const enlargement = {x: 0, y: 0};
  let firstPictureMs = null;

  // Copies rows [first, end) of `source` into #scaled, every pixel a block of the enlargement's
  // size.
  function enlargeRows(source, first, end) {
    if (end <= first) return;
    const {x, y} = enlargement;
    scaledCtx.drawImage(
        source, 0, first, kWidth, end - first, 0, first * y, kWidth * x, (end - first) * y);
  }

  // Copies picture rows [first, end), with the cursor over them, into #scaled. Only the rows
  // that the cursor's underline covers have anything of it to copy.
  function enlarge(first, end) {
    scaledCtx.imageSmoothingEnabled = false;
    enlargeRows(screen, first, end);
    const under = algebraPage.cursor.rows();
    enlargeRows(cursorCanvas, Math.max(first, under.first), Math.min(end, under.end));
  }

  function fitMonitor() {
    const width = Math.floor(Math.min(room.clientWidth, room.clientHeight * 4 / 3));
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
    // Before the first picture both canvases are as black as the resized #scaled already is.
    if (firstPictureMs !== null) enlarge(0, kHeight);
  }
  new ResizeObserver(fitMonitor).observe(room);
  fitMonitor();

  // Shows picture rows [first, end), `width` pixels each.
  function show(pixels, width, first, end) {
    screenCtx.putImageData(new ImageData(pixels, width, end - first), 0, first);
    enlarge(first, end);
    if (firstPictureMs === null) {
      firstPictureMs = performance.now();
      algebraPage.notices.pictureShown();
    }
  }

  return {
    show,
    enlarge,
    // When the first picture was shown, in the page's milliseconds; null before.
    firstPictureMs: () => firstPictureMs,
  };
})();
