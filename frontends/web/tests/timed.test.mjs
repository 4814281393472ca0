// What is timed on this machine, so run.sh runs this file by itself, after the others: how
// quickly the page answers while it takes a paste of a million characters, and Lighthouse's
// scores for a phone and for a desktop, performance among them.
import assert from 'node:assert/strict';
import {after, before, describe, it} from 'node:test';

import {chromiumPath, kPhone, screenText, servedPages, startServer, tap, waitForScreen} from './harness.mjs';

const kQuestion = /Choose the type of adapter you are using/;
const kInstructionsQuestion = /Would you like Instructions/;
const kMainMenu = /Addition/;

const pages = servedPages();

describe('a paste into the system keyboard\'s field', () => {
  it('drops at once what no line entry takes, and the page answers within 100 ms', async (t) => {
    const visit = await pages.open({device: kPhone});
    try {
      const {page} = visit;
      await waitForScreen(page, kQuestion);
      await tap(page, '3');
      await waitForScreen(page, kInstructionsQuestion);
      await tap(page, 'n\n');
      await waitForScreen(page, kMainMenu);
      await tap(page, '1');
      await waitForScreen(page, /How many problems/);
      await page.locator('#keypad-abc').tap();
      for (const count of [200000, 1000000]) {
        // The longest the page went without answering a timer, from the paste until the program
        // has taken what it takes.
        const {handled, longest} = await page.evaluate(async (n) => {
          const typing = document.getElementById('typing');
          let last = performance.now();
          let longest = 0;
          let probing = true;
          const probe = () => {
            const now = performance.now();
            longest = Math.max(longest, now - last);
            last = now;
            if (probing) setTimeout(probe, 5);
          };
          setTimeout(probe, 5);
          const pasted = '1234567890'.repeat(n / 10);
          const start = performance.now();
          typing.value = pasted;
          typing.dispatchEvent(new InputEvent('input', {inputType: 'insertFromPaste'}));
          const handled = performance.now() - start;
          await new Promise((resolve) => setTimeout(resolve, 1500));
          probing = false;
          return {handled, longest};
        }, count);
        t.diagnostic(`${count} characters: the paste handled in ${handled.toFixed(0)} ms, ` +
                     `the page ${longest.toFixed(0)} ms at most without answering`);
        assert.ok(handled < 100 && longest < 100, JSON.stringify({handled, longest}));
      }
      // The entry holds what a line entry takes, 255 characters, and the program waits on.
      const entry = (await screenText(page)).replace(/\s/g, '').match(/\?(\d*)$/)[1];
      assert.equal(entry.length, 255);
      assert.deepEqual(visit.errors, []);
    } finally {
      await visit.context.close();
    }
  });
});

describe('Lighthouse', () => {
  let server;
  before(async () => {
    server = await startServer();
  });
  after(() => server?.stop());

  for (const preset of ['mobile', 'desktop']) {
    it(`scores the page 100 but for performance, at least 98 there, for a ${preset}`, async (t) => {
      const {default: lighthouse} = await import('lighthouse');
      const chromeLauncher = await import('chrome-launcher');
      const chrome = await chromeLauncher.launch({
        chromePath: chromiumPath(),
        chromeFlags: ['--headless', '--disable-gpu', '--no-sandbox'],
      });
      try {
        const config = preset === 'desktop' ?
            (await import('lighthouse/core/config/desktop-config.js')).default :
            undefined;
        const {lhr} = await lighthouse(server.url, {port: chrome.port, logLevel: 'error'}, config);
        const scores = Object.fromEntries(
            Object.entries(lhr.categories).map(([name, category]) => [name, category.score]));
        const below = Object.values(lhr.audits)
                          .filter((a) => a.score !== null && a.score < 1 &&
                                      ['binary', 'numeric'].includes(a.scoreDisplayMode))
                          .map((a) => `${a.id} ${a.displayValue ?? a.score}`);
        t.diagnostic(`${preset}: ${JSON.stringify(scores)}; below full marks: ${below.join(', ')}`);
        assert.deepEqual(
            {accessibility: scores.accessibility, 'best-practices': scores['best-practices'],
             seo: scores.seo},
            {accessibility: 1, 'best-practices': 1, seo: 1}, below.join(', '));
        assert.ok(scores.performance >= 0.98, `performance ${scores.performance}`);
        assert.equal(lhr.audits['cumulative-layout-shift'].numericValue, 0);
      } finally {
        await chrome.kill();
      }
    });
  }
});
