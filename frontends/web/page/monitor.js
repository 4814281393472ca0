'use strict';
// The monitor: the program's picture on a canvas pixel for pixel (#screen), shown enlarged by
// whole numbers on #scaled, in the largest 4:3 box that fits the window beside the keypad. Until
// the program has shown its own first picture, the build's picture of it stands in for it.

algebraPage.monitor = (() => {
  const room = document.getElementById('room');
  const monitor = document.getElementById('monitor');
  const screen = document.getElementById('screen');
  // Made when the program first draws: the build's first picture goes on #scaled alone.
  let screenCtx = null;
  const cursorCanvas = document.getElementById('cursor');
  const scaled = document.getElementById('scaled');
  const scaledCtx = scaled.getContext('2d', {alpha: false});
  // The picture's size, as the canvas that holds it pixel for pixel has it.
  const kWidth = screen.width;
  const kHeight = screen.height;

  // The whole-number enlargement of the picture that #scaled holds, each way.
  const enlargement = {x: 0, y: 0};
  // When a first picture was shown, the build's or the program's, and when the program's own.
  let firstPictureMs = null;
  let programPictureMs = null;
  // The build's picture of the program's first one, while it stands in for it.
  let prebuilt = null;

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
    if (programPictureMs === null) {
      if (prebuilt) enlargeRows(prebuilt.image, first, end);
      return;
    }
    enlargeRows(screen, first, end);
    const under = algebraPage.cursor.rows();
    enlargeRows(cursorCanvas, Math.max(first, under.first), Math.min(end, under.end));
  }

  // The Keypad button stays in the window's corner. It may stand over the picture's last two
  // rows and last ten columns, where no screen draws; where it would reach further (a window
  // zoomed so far that the picture fills it), the monitor and the ring round it keep this far
  // from it.
  const keypadButton = document.getElementById('keypad-show');
  const kClear = 6;
  const kFreeRows = 2 / 25;
  const kFreeColumns = 10 / 80;

  // The largest 4:3 box in the room, and its centre; where the Keypad button would cover more
  // than the picture's empty corner, the box in the room above the button or beside it,
  // whichever is larger.
  function monitorBox() {
    const roomWidth = room.clientWidth;
    const roomHeight = room.clientHeight;
    const fit = (w, h) => Math.max(0, Math.floor(Math.min(w, h * 4 / 3)));
    const whole = {width: fit(roomWidth, roomHeight), x: roomWidth / 2, y: roomHeight / 2};
    const button = keypadButton.getBoundingClientRect();
    if (button.width === 0) return whole;
    const inRoom = room.getBoundingClientRect();
    const height = whole.width * 3 / 4;
    const right = (roomWidth + whole.width) / 2;
    const bottom = (roomHeight + height) / 2;
    const buttonLeft = button.left - inRoom.left;
    const buttonTop = button.top - inRoom.top;
    const clear = buttonLeft >= right || buttonTop >= bottom;
    const inCorner = buttonLeft >= right - whole.width * kFreeColumns &&
        buttonTop >= bottom - height * kFreeRows;
    if (clear || inCorner) return whole;
    const left = buttonLeft - kClear;
    const top = buttonTop - kClear;
    const above = {width: fit(roomWidth, top), x: roomWidth / 2, y: top / 2};
    const beside = {width: fit(left, roomHeight), x: left / 2, y: roomHeight / 2};
    return above.width >= beside.width ? above : beside;
  }

  function fitMonitor() {
    const box = monitorBox();
    const width = box.width;
    const height = Math.floor(width * 3 / 4);
    monitor.style.width = `${width}px`;
    monitor.style.height = `${height}px`;
    monitor.style.left = `${box.x}px`;
    monitor.style.top = `${box.y}px`;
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
  const resized = new ResizeObserver(fitMonitor);
  resized.observe(room);
  // The button comes and goes with the keypad.
  resized.observe(keypadButton);
  fitMonitor();

  // Shows picture rows [first, end), `width` pixels each.
  function show(pixels, width, first, end) {
    screenCtx ??= screen.getContext('2d', {alpha: false});
    screenCtx.putImageData(new ImageData(pixels, width, end - first), 0, first);
    if (programPictureMs !== null) {
      enlarge(first, end);
      return;
    }
    programPictureMs = performance.now();
    firstPictureMs ??= programPictureMs;
    // Every row is the program's from now on, the build's picture or none before.
    enlarge(0, kHeight);
    algebraPage.notices.pictureShown();
  }

  // Shows the build's picture `image` of the program's first one, named `name`, until the
  // program shows its own.
  function showPrebuilt(image, name) {
    if (programPictureMs !== null) return;
    prebuilt = {image, name};
    firstPictureMs = performance.now();
    enlarge(0, kHeight);
    document.getElementById('loading').style.visibility = 'hidden';
  }

  return {
    show,
    showPrebuilt,
    enlarge,
    // When the first picture was shown, the build's or the program's, in the page's
    // milliseconds; null before.
    firstPictureMs: () => firstPictureMs,
    // When the program showed its own first picture; null before.
    programPictureMs: () => programPictureMs,
    // The name of the build's picture that was shown before the program's, or null.
    prebuiltPicture: () => prebuilt?.name ?? null,
  };
})();
