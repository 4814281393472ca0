// What the page's tests share: a local static server for the built page, headless Chromium,
// and small readers of the screen and the canvas.
import {execFileSync, spawn} from 'node:child_process';
import path from 'node:path';
import {after, before} from 'node:test';
import {fileURLToPath} from 'node:url';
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

// A fresh visitor: empty local storage, a 1280x960 window (the monitor then fills it at 2x), or
// the device given.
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

export async function openPage(browser, url, {initScript, initArg, prepare, device} = {}) {
  const context = await browser.newContext(device ?? {viewport: {width: 1280, height: 960}});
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

// The page's pixels inside `clip` as a screenshot holds them: its size, and [R, G, B] for
// every pixel, row by row.
async function screenshotPixels(page, clip) {
  const png = await page.screenshot({clip});
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = `data:image/png;base64,${data}`;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const ctx = canvas.getContext('2d');
    ctx.drawImage(image, 0, 0);
    const pixels = ctx.getImageData(0, 0, image.width, image.height).data;
    const rgb = [];
    for (let i = 0; i < pixels.length; i += 4) rgb.push(Array.from(pixels.slice(i, i + 3)));
    return {width: image.width, height: image.height, rgb};
  }, png.toString('base64'));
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
  const png = await page.screenshot({clip: box});
  return page.evaluate(async ({data, x, first, last, lit, dark}) => {
    const image = new Image();
    image.src = `data:image/png;base64,${data}`;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const ctx = canvas.getContext('2d');
    ctx.drawImage(image, 0, 0);
    const column = Math.floor((x + 0.5) * image.width / 640);
    const pixels = ctx.getImageData(column, 0, 1, image.height).data;
    const share = (row) => {
      let along = 0, length = 0;
      for (let c = 0; c < 3; ++c) {
        along += (pixels[row * 4 + c] - dark[c]) * (lit[c] - dark[c]);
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
  }, {data: png.toString('base64'), x, first, last, lit, dark});
}
