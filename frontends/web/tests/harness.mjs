// What the page's tests share: a local static server for the built page, headless Chromium,
// and small readers of the screen and the canvas.
import {execFileSync, spawn} from 'node:child_process';
import path from 'node:path';
import {after, before} from 'node:test';
import {fileURLToPath} from 'node:url';
import zlib from 'node:zlib';
import {chromium} from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const pageDir =
    process.env.ALGEBRA_WEB_PAGE ?? path.resolve(here, '../../../build-web/page');

// Serves the page (or a copy of it in `dir`) on 127.0.0.1 at a port the system picks; resolves
// to its address.
export function startServer(dir = pageDir) {
  return new Promise((resolve, reject) => {
    const server = spawn(
        'python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', dir],
        {stdio: ['ignore', 'pipe', 'ignore']});
    let seen = '';
    server.stdout.on('data', (chunk) => {
      seen += chunk;
      const match = seen.match(/port (\d+)/);
      if (match) resolve({url: `http://127.0.0.1:${match[1]}/`, stop: () => server.kill()});
    });
    server.on('exit', (code) => reject(new Error(`the static server ended with ${code}`)));
  });
}

export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim();
}

export function launchBrowser() {
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({executablePath: chromiumPath(), args, headless: true});
}

// A phone held upright: a finger for a pointer and no keyboard.
export const kPhone = {viewport: {width: 390, height: 844}, isMobile: true, hasTouch: true};

// One web server and one browser for a whole test file, started before its tests and stopped
// after them; `open(options)` opens the page in a fresh context, as openPage does.
export function servedPages() {
  let server;
  let browser;
  before(async () => {
    server = await startServer();
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    server?.stop();
  });
  return {open: (options) => openPage(browser, server.url, options)};
}

// How many times quicker the program's pauses run in a visit opened with `quickPauses`.
const kQuickPauses = '20';

// Has the program's pauses in the pages of `context` run quicker: the page takes the factor from
// its window before the program starts, with the test hook on. For visits that look at no screen
// that shows only during a pause (the titles, the verdicts, the farewell) and time nothing.
export function quickenPauses(context) {
  return context.addInitScript((factor) => {
    window.ALGEBRA_TEST_PAUSE_SPEEDUP = factor;
  }, kQuickPauses);
}

// A fresh visitor: empty local storage, a 1280x960 window (the monitor then fills it at 2x), or
// the device given; the program's pauses quicker with `quickPauses` (see quickenPauses).
export async function openPage(browser, url,
                               {initScript, initArg, prepare, device, quickPauses = false} = {}) {
  const context = await browser.newContext(device ?? {viewport: {width: 1280, height: 960}});
  if (quickPauses) await quickenPauses(context);
  if (initScript) await context.addInitScript(initScript, initArg);
  if (prepare) await prepare(context);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(`${url}?test`);
  return {context, page, errors};
}

export function screenText(page) {
  return page.evaluate(() => algebraTest.screenText());
}

// Waits until the screen shows the pattern (and no longer shows `unless`); returns the text.
export async function waitForScreen(page, pattern, {unless = null, timeout = 15000} = {}) {
  await page.waitForFunction(({source, flags, not}) => {
    const text = algebraTest.screenText();
    return new RegExp(source, flags).test(text) && !(not && new RegExp(not).test(text));
  }, {source: pattern.source, flags: pattern.flags, not: unless?.source}, {timeout, polling: 20});
  return screenText(page);
}

// Resolves once the browser has drawn two frames: a resize reaches the monitor through a
// ResizeObserver, whose callbacks run with the next frame.
export function nextFrames(page) {
  return page.evaluate(
      () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

// Types a text key by key, as a learner would.
export async function type(page, text) {
  for (const ch of text) await page.keyboard.press(ch === '\n' ? 'Enter' : ch);
}

// Taps a text on the on-screen keypad, key by key, as a learner without a keyboard would.
export async function tap(page, text) {
  for (const ch of text) {
    const key = ch === '\n' ? 'Enter' : ch.toUpperCase();
    await page.locator(`#keypad button[data-key="${key}"]`).tap();
  }
}

const hex = (rgb) => rgb.map((v) => v.toString(16).padStart(2, '0')).join('').toUpperCase();

// The colours of points of the 640x350 canvas, as RRGGBB.
export function canvasColours(page, points) {
  return page
      .evaluate(
          (pts) => {
            const ctx = document.getElementById('screen').getContext('2d');
            return pts.map(([x, y]) => Array.from(ctx.getImageData(x, y, 1, 1).data.slice(0, 3)));
          },
          points)
      .then((all) => all.map(hex));
}

// A screenshot's PNG (8 bits a channel, RGB or RGBA, not interlaced, as Chromium writes them)
// decoded: its size, and its RGB bytes row by row.
export function decodePng(png) {
  let at = 8;
  let header = null;
  const data = [];
  while (at < png.length) {
    const size = png.readUInt32BE(at);
    const kind = png.toString('latin1', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + size);
    if (kind === 'IHDR') {
      header = {width: body.readUInt32BE(0), height: body.readUInt32BE(4), depth: body[8],
                colour: body[9], interlace: body[12]};
    } else if (kind === 'IDAT') {
      data.push(body);
    }
    at += 12 + size;
  }
  const {width, height, depth, colour, interlace} = header;
  if (depth !== 8 || (colour !== 2 && colour !== 6) || interlace !== 0) {
    throw new Error(`a PNG of depth ${depth}, colour type ${colour}, interlace ${interlace}`);
  }
  const channels = colour === 6 ? 4 : 3;
  const stride = width * channels;
  const packed = zlib.inflateSync(Buffer.concat(data));
  const rows = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = packed[y * (stride + 1)];
    const line = packed.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const row = y * stride;
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? rows[row + i - channels] : 0;
      const up = y > 0 ? rows[row - stride + i] : 0;
      const upLeft = y > 0 && i >= channels ? rows[row - stride + i - channels] : 0;
      let guess = 0;
      if (filter === 1) guess = left;
      if (filter === 2) guess = up;
      if (filter === 3) guess = (left + up) >> 1;
      if (filter === 4) {
        const p = left + up - upLeft;
        const [pa, pb, pc] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - upLeft)];
        guess = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      rows[row + i] = (line[i] + guess) & 0xff;
    }
  }
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; ++i) rows.copy(rgb, i * 3, i * channels, i * channels + 3);
  return {width, height, rgb};
}

// The page's pixels inside `clip` as a screenshot holds them: its size, and [R, G, B] for
// every pixel, row by row.
async function screenshotPixels(page, clip) {
  const {width, height, rgb} = decodePng(await page.screenshot({clip}));
  const pixels = [];
  for (let i = 0; i < rgb.length; i += 3) pixels.push(Array.from(rgb.subarray(i, i + 3)));
  return {width, height, rgb: pixels};
}

// The colours of the page's pixels inside `clip`, row by row, as RRGGBB.
export async function pagePixels(page, clip) {
  return (await screenshotPixels(page, clip)).rgb.map(hex);
}

// The colours a learner sees on the monitor at those canvas points: a screenshot, sampled at the
// scaled place of each point.
export async function screenshotColours(page, points) {
  const box = await page.locator('#monitor').boundingBox();
  const shot = await screenshotPixels(page, box);
  const colours = points.map(([x, y]) => {
    const sx = Math.floor((x + 0.5) * shot.width / 640);
    const sy = Math.floor((y + 0.5) * shot.height / 350);
    return hex(shot.rgb[sy * shot.width + sx]);
  });
  return {box, colours};
}

// For canvas column x, where rows first to last are lit and dark in turn ([R, G, B]): the
// height in screenshot rows at which each lit row shows on the monitor. Every screenshot row
// counts, by its share of light, towards the lit row whose middle lies within one canvas row of
// its own; one halfway between counts half.
export async function litRowHeights(page, {x, first, last, lit, dark}) {
  const box = await page.locator('#monitor').boundingBox();
  const image = await screenshotPixels(page, box);
  const column = Math.floor((x + 0.5) * image.width / 640);
  const share = (row) => {
    const pixel = image.rgb[row * image.width + column];
    let along = 0, length = 0;
    for (let c = 0; c < 3; ++c) {
      along += (pixel[c] - dark[c]) * (lit[c] - dark[c]);
      length += (lit[c] - dark[c]) ** 2;
    }
    return along / length;
  };
  const heights = [];
  for (let y = first; y <= last; ++y) {
    if (share(Math.floor((y + 0.5) * image.height / 350)) < 0.5) continue;
    let height = 0;
    for (let row = 0; row < image.height; ++row) {
      const apart = Math.abs((row + 0.5) * 350 / image.height - 0.5 - y);
      if (apart <= 1) height += share(row) * (apart === 1 ? 0.5 : 1);
    }
    heights.push(height);
  }
  return heights;
}
