// The page where the network comes and goes: a visit without it after a first one, a new build
// put on the web server, a page opened as a file, a program that cannot be fetched.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, it} from 'node:test';
import {pathToFileURL} from 'node:url';

import {kPhone, launchBrowser, openPage, pageDir, quickenPauses, startServer, tap, waitForScreen} from './harness.mjs';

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

// Gives the worker's script another build's name, as a new build on the server would.
function nextBuild(worker) {
  const text = fs.readFileSync(worker, 'utf8');
  const next = text.replace(/(const kBuild\s*=\s*)(["'])(\w+)\2/, '$1$2next$3$2');
  assert.notEqual(next, text, 'no build name in the worker');
  fs.writeFileSync(worker, next);
}

describe('a classroom whose network comes and goes', () => {
  // A web server of its own, on a copy of the page that can be published anew and taken away.
  const published = fs.mkdtempSync(path.join(os.tmpdir(), 'algebra-page-'));
  let server;
  let visit;
  before(async () => {
    fs.cpSync(pageDir, published, {recursive: true});
    server = await startServer(published);
    visit = await openPage(browser, server.url, {device: kPhone, quickPauses: true});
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
    nextBuild(path.join(published, 'sw.js'));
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

describe('two builds in two folders of one web server', () => {
  // This year's build in /a/ and next year's in /b/, and a record kept under the key that every
  // folder shared before each had its own.
  const site = fs.mkdtempSync(path.join(os.tmpdir(), 'algebra-site-'));
  let server;
  let context;
  const open = async (folder) => {
    const page = await context.newPage();
    await page.goto(`${server.url}${folder}/?test`);
    return page;
  };
  before(async () => {
    for (const folder of ['a', 'b']) fs.cpSync(pageDir, path.join(site, folder), {recursive: true});
    nextBuild(path.join(site, 'b', 'sw.js'));
    server = await startServer(site);
    context = await browser.newContext({viewport: {width: 1280, height: 960}});
    await quickenPauses(context);
    await context.addInitScript(() => {
      if (!sessionStorage.getItem('seeded')) {
        sessionStorage.setItem('seeded', '1');
        if (localStorage.length === 0) localStorage.setItem('QuarvelinAlgebra/ALGEBRA.CFG', ' 1 \r\n');
      }
    });
  });
  after(async () => {
    await context?.close();
    server?.stop();
    fs.rmSync(site, {recursive: true, force: true});
  });

  it('keeps a settings record and an offline copy for each', async () => {
    const a = await open('a');
    // The record kept before is this folder's now: no adapter question, not even at first.
    await waitForScreen(a, /Would you like instructions/);
    assert.equal(await a.evaluate(() => algebraTest.prebuiltPicture()), 'first-1.png');
    await kept(a);
    const b = await open('b');
    await waitForScreen(b, /Would you like instructions/);
    await kept(b);
    const names = await waitUntil(b, () => caches.keys(), (n) => n.length === 2, 'two caches');
    assert.deepEqual(names.map((n) => n.split(' ')[1]).sort(), ['/a/', '/b/']);
    // Each folder's own record, after a change in /b/ that /a/ must not see.
    await b.evaluate(() => localStorage.setItem('QuarvelinAlgebra/b/ALGEBRA.CFG', ' 2 \r\n'));
    // A write in one page reaches the storage that another page reads a moment later.
    await waitUntil(a, () => localStorage.getItem('QuarvelinAlgebra/b/ALGEBRA.CFG'),
                    (record) => record === ' 2 \r\n', 'the change in /b/ to reach /a/\'s page');
    const records = await a.evaluate(() => Object.fromEntries(Object.entries(localStorage)));
    assert.deepEqual(records, {
      'QuarvelinAlgebra/ALGEBRA.CFG': ' 1 \r\n',
      'QuarvelinAlgebra/a/ALGEBRA.CFG': ' 1 \r\n',
      'QuarvelinAlgebra/b/ALGEBRA.CFG': ' 2 \r\n',
    });
    await Promise.all([a.close(), b.close()]);
  });

  it('runs both without the network, each its own build and settings', async () => {
    server.stop();
    await context.setOffline(true);
    const a = await open('a');
    await waitForScreen(a, /Would you like instructions/);
    const b = await open('b');
    await waitForScreen(b, /Would you like Instructions/);
    assert.equal(await b.evaluate(() => algebraTest.screenMode()), 'text');
    assert.equal(await b.evaluate(() => algebraTest.prebuiltPicture()), 'first-2.png');
    assert.equal((await cacheNames(b)).length, 2);
  });
});

describe('a page that is still loading or cannot start its program', () => {
  // The program's WebAssembly held back until `release` is called, and the build's first
  // picture taken away when `withoutPicture`.
  async function slowVisit(server, withoutPicture) {
    let release;
    const held = new Promise((resolve) => {
      release = resolve;
    });
    const visit = await openPage(browser, server.url, {
      prepare: async (context) => {
        await context.route('**/algebra.wasm', async (route) => {
          await held;
          await route.continue();
        });
        if (withoutPicture) {
          await context.route('**/first-*.png', (route) => route.fulfill({status: 404}));
        }
      },
    });
    return {...visit, release};
  }

  it('shows the program\'s first picture at once, and keeps the keys until the program takes them',
     async () => {
       const server = await startServer();
       const visit = await slowVisit(server, false);
       try {
         const {page} = visit;
         await page.waitForFunction(() => algebraTest.firstPictureMs() !== null);
         assert.equal(await page.evaluate(() => algebraTest.prebuiltPicture()), 'first-0.png');
         await page.waitForTimeout(600);
         assert.ok(await page.locator('#loading').isHidden(), 'no "Loading" over the picture');
         assert.equal(await page.evaluate(() => algebraTest.programPictureMs()), null);
         // The learner answers the question on the picture before the program has come.
         await page.keyboard.press('3');
         visit.release();
         await waitForScreen(page, /Q u a r v e l i n {2}A l g e b r a/);
         assert.equal(await page.evaluate(() => algebraTest.screenMode()), 'graphics');
         assert.deepEqual(visit.errors, []);
       } finally {
         visit.release();
         await visit.context.close();
         server.stop();
       }
     });

  it('shows "Loading" over the monitor while the program is slow to come', async () => {
    const server = await startServer();
    const visit = await slowVisit(server, true);
    try {
      const {page} = visit;
      // The words come once the program has kept the learner waiting a moment.
      await page.locator('#loading').waitFor({state: 'visible', timeout: 5000});
      assert.equal(await page.evaluate(() => algebraTest.prebuiltPicture()), null);
      const box = await page.locator('#monitor').boundingBox();
      const shown = await page.screenshot({clip: box});
      await page.evaluate(() => {
        document.getElementById('loading').style.visibility = 'hidden';
      });
      const without = await page.screenshot({clip: box});
      assert.ok(!shown.equals(without), 'the canvas hides the text');
      visit.release();
      await waitForScreen(page, kQuestion);
      assert.equal(await page.locator('#loading').count(), 0);
    } finally {
      visit.release();
      await visit.context.close();
      server.stop();
    }
  });

  it('says what to run instead, without the project, when opened as a file', async () => {
    const context = await browser.newContext();
    try {
      const page = await context.newPage();
      await page.goto(pathToFileURL(path.join(pageDir, 'index.html')).href);
      const notice = page.locator('#notice');
      await notice.waitFor({state: 'visible', timeout: 10000});
      assert.match(await notice.textContent(), /web server.*run python3 -m http\.server 8080 and open http:\/\/localhost:8080\//s);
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
      // One icon that a phone may cut to its own shape.
      assert.ok(manifest.icons.some((icon) => icon.purpose?.split(' ').includes('maskable')));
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
