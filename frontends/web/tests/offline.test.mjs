// The page where the network comes and goes: a visit without it after a first one, a new build
// put on the web server, a page opened as a file, a program that cannot be fetched.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, it} from 'node:test';
import {pathToFileURL} from 'node:url';

import {kPhone, launchBrowser, openPage, pageDir, startServer, tap, waitForScreen} from './harness.mjs';

const kQuestion = /Choose the type of adapter you are using/;
const kInstructionsQuestion = /Would you like Instructions/;

let browser;

before(async () => {
  browser = await launchBrowser();
});

after(() => browser?.close());

const cacheNames = (page) => page.evaluate(() => caches.keys());

// Asks the page until the answer satisfies `done`.
async function waitUntil(page, ask, done, what) {
  for (const end = Date.now() + 15000; Date.now() < end;) {
    const answer = await page.evaluate(ask);
    if (done(answer)) return answer;
    await page.waitForTimeout(100);
  }
  assert.fail(`waited in vain for ${what}`);
}

// Waits until the page is served from its kept files; resolves to the names of the caches.
async function kept(page) {
  await waitUntil(page, () => navigator.serviceWorker.controller !== null, Boolean,
                  'the page to be kept');
  return cacheNames(page);
}

describe('a classroom whose network comes and goes', () => {
  // A web server of its own, on a copy of the page that can be published anew and taken away.
  const published = fs.mkdtempSync(path.join(os.tmpdir(), 'algebra-page-'));
  let server;
  let visit;
  before(async () => {
    fs.cpSync(pageDir, published, {recursive: true});
    server = await startServer(published);
    visit = await openPage(browser, server.url, {device: kPhone});
  });
  after(async () => {
    await visit?.context.close();
    server?.stop();
    fs.rmSync(published, {recursive: true, force: true});
  });

  it('keeps the page on the first visit', async () => {
    const {page} = visit;
    await waitForScreen(page, kQuestion);
    assert.equal((await kept(page)).length, 1);
  });

  it('shows a new build on the visit after it is put on the server', async () => {
    const {page} = visit;
    const [before] = await cacheNames(page);
    // A new build: another page.js, so another hash in the worker's script.
    fs.appendFileSync(path.join(published, 'page.js'), '\nwindow.newBuild = true;\n');
    const worker = path.join(published, 'sw.js');
    fs.writeFileSync(
        worker,
        fs.readFileSync(worker, 'utf8').replace(/const kBuild = '(\w+)'/, 'const kBuild = \'next$1\''));
    // Published a while after the first visit: the server dates files to the second.
    const later = new Date(Date.now() + 5000);
    for (const file of ['page.js', 'sw.js']) fs.utimesSync(path.join(published, file), later, later);
    await page.reload();
    await waitForScreen(page, kQuestion);
    assert.equal(await page.evaluate(() => window.newBuild), true);
    // The new build is kept in place of the old.
    await waitUntil(page, () => caches.keys(), (names) => names.length === 1 && names[0] !== before,
                    'the new build to be kept in place of the old');
  });

  it('runs with the network gone', async () => {
    const {page, context} = visit;
    server.stop();
    await context.setOffline(true);
    await page.reload();
    await waitForScreen(page, kQuestion);
    assert.equal(await page.evaluate(() => window.newBuild), true, 'the old build came back');
    await tap(page, '3');
    await waitForScreen(page, kInstructionsQuestion);
    assert.deepEqual(visit.errors, []);
  });
});

describe('a page that is still loading or cannot start its program', () => {
  it('shows "Loading" over the monitor until the program is there', async () => {
    const server = await startServer();
    let release;
    const held = new Promise((resolve) => {
      release = resolve;
    });
    const visit = await openPage(browser, server.url, {
      prepare: (context) => context.route('**/algebra.wasm', async (route) => {
        await held;
        await route.continue();
      }),
    });
    try {
      const {page} = visit;
      const box = await page.locator('#monitor').boundingBox();
      const shown = await page.screenshot({clip: box});
      await page.evaluate(() => {
        document.getElementById('loading').style.visibility = 'hidden';
      });
      const without = await page.screenshot({clip: box});
      assert.ok(!shown.equals(without), 'the canvas hides the text');
      release();
      await waitForScreen(page, kQuestion);
      assert.equal(await page.locator('#loading').count(), 0);
    } finally {
      release();
      await visit.context.close();
      server.stop();
    }
  });

  it('says to open it through a web server when opened as a file', async () => {
    const context = await browser.newContext();
    try {
      const page = await context.newPage();
      await page.goto(pathToFileURL(path.join(pageDir, 'index.html')).href);
      const notice = page.locator('#notice');
      await notice.waitFor({state: 'visible', timeout: 10000});
      assert.match(await notice.textContent(), /web server.*frontends\/web\/serve\.sh/s);
      assert.ok(await page.locator('#loading').count() === 0, 'still says it is loading');
    } finally {
      await context.close();
    }
  });

  it('says so in plain words, with the detail below, when the program is missing', async () => {
    const server = await startServer();
    const visit = await openPage(browser, server.url, {
      prepare: (context) => context.route('**/algebra.js', (route) => route.fulfill({status: 404})),
    });
    try {
      const {page} = visit;
      await page.locator('#trouble').waitFor({state: 'visible', timeout: 10000});
      assert.match(await page.locator('#trouble').textContent(), /could not be loaded.*reload/is);
      assert.match(await page.locator('#report').textContent(), /algebra\.js/);
      const [sentence, detail] = await Promise.all(
          ['#trouble', '#report'].map((id) => page.locator(id).boundingBox()));
      assert.ok(sentence.y + sentence.height <= detail.y, 'the detail is not below the sentence');
    } finally {
      await visit.context.close();
      server.stop();
    }
  });
});

describe('the page\'s icons', () => {
  it('names a manifest that can install it, with icons drawn from the program\'s icon', async () => {
    const server = await startServer();
    const visit = await openPage(browser, server.url);
    try {
      const {page} = visit;
      const manifest = await page.evaluate(async () => {
        const link = document.querySelector('link[rel="manifest"]');
        return (await fetch(link.href)).json();
      });
      assert.equal(manifest.display, 'standalone');
      assert.equal(manifest.name, 'Quarvelin Algebra');
      assert.ok(manifest.theme_color);
      const sizes = await page.evaluate(async (icons) => Promise.all(icons.map(async (icon) => {
        const image = new Image();
        image.src = icon.src;
        await image.decode();
        return [icon.sizes, `${image.naturalWidth}x${image.naturalHeight}`];
      })), manifest.icons.filter((icon) => icon.type === 'image/png'));
      assert.ok(sizes.length >= 2);
      for (const [declared, real] of sizes) assert.equal(real, declared);
      const favicon = await page.evaluate(async () => {
        const link = document.querySelector('link[rel="icon"]');
        return (await fetch(link.href)).status;
      });
      assert.equal(favicon, 200);
      // What the browser itself finds missing to install the page (a test browser's private
      // window aside, where nothing installs).
      await waitForScreen(page, kQuestion);
      const cdp = await visit.context.newCDPSession(page);
      assert.deepEqual((await cdp.send('Page.getAppManifest')).errors, []);
      const waiting = await waitUntil(
          page, () => navigator.serviceWorker.controller !== null, Boolean, 'the service worker');
      assert.ok(waiting);
      const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== 'in-incognito'), []);
    } finally {
      await visit.context.close();
      server.stop();
    }
  });
});
