// What the page costs and what the checkers find: no rule of axe-core broken at the start, in a
// drill and on the results; nothing moving once the page has been laid out; and every file of
// the page within its byte budget. Lighthouse's scores are in timed.test.mjs.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import {createRequire} from 'node:module';
import path from 'node:path';
import {describe, it} from 'node:test';

import {kPhone, pageDir, servedPages, type, waitForScreen} from './harness.mjs';

const require = createRequire(import.meta.url);
const kAxeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const kAxeRules = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'];

// Every file of the built page together, each as `gzip -9` leaves it.
const kPageBytes = 80000;

const kQuestion = /Choose the type of adapter you are using/;
const kMainMenu = /Addition/;
const kResults = /Press the <Enter\/Return> key/;

const pages = servedPages();

// What axe-core finds against the WCAG 2.2 A and AA rules and its best practices, one line a
// broken rule with the elements that break it.
async function axeViolations(page) {
  if (!(await page.evaluate(() => typeof axe !== 'undefined'))) await page.evaluate(kAxeSource);
  const {violations} = await page.evaluate(
      (tags) => axe.run(document, {runOnly: {type: 'tag', values: tags}}), kAxeRules);
  return violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
}

describe('axe-core', () => {
  for (const [what, device] of [['a desktop', undefined], ['a phone', kPhone]]) {
    it(`finds nothing at the start, in a drill and on the results, on ${what}`, async () => {
      const visit = await pages.open({device, quickPauses: true});
      try {
        const {page} = visit;
        await waitForScreen(page, kQuestion);
        assert.deepEqual(await axeViolations(page), [], 'at the start');
        await page.keyboard.press('3');
        await waitForScreen(page, /Would you like Instructions/);
        await type(page, 'n\n');
        await waitForScreen(page, kMainMenu);
        await page.keyboard.press('1');
        await type(page, '1\n');
        await waitForScreen(page, /what does B Equal:/);
        assert.deepEqual(await axeViolations(page), [], 'in a drill');
        await type(page, '0\n0\n0\n');
        await waitForScreen(page, /Do you want to practice again/);
        await type(page, 'n\n');
        await waitForScreen(page, kResults);
        assert.deepEqual(await axeViolations(page), [], 'on the results');
      } finally {
        await visit.context.close();
      }
    });
  }
});

describe('the layout', () => {
  for (const [what, device] of [['a desktop', undefined], ['a phone', kPhone]]) {
    it(`does not move when the program starts, on ${what}`, async () => {
      const visit = await pages.open({
        device,
        initScript: () => {
          window.shifts = [];
          new PerformanceObserver((list) => {
            for (const entry of list.getEntries()) {
              window.shifts.push({value: entry.value, nodes: entry.sources.map((s) => s.node?.id)});
            }
          }).observe({type: 'layout-shift', buffered: true});
        },
      });
      try {
        const {page} = visit;
        await waitForScreen(page, kQuestion);
        await page.waitForTimeout(300);
        assert.deepEqual(await page.evaluate(() => window.shifts), []);
      } finally {
        await visit.context.close();
      }
    });
  }
});

describe('the page\'s files', () => {
  it(`take at most ${kPageBytes} bytes under gzip -9, icons and all`, (t) => {
    const files = fs.readdirSync(pageDir).filter((f) => fs.statSync(path.join(pageDir, f)).isFile());
    const sizes = files.map((f) => [f, execFileSync('gzip', ['-9c', path.join(pageDir, f)]).length]);
    const total = sizes.reduce((sum, [, bytes]) => sum + bytes, 0);
    t.diagnostic(`${total} bytes: ${sizes.map(([f, bytes]) => `${f} ${bytes}`).join(', ')}`);
    assert.ok(total <= kPageBytes, `${total} bytes`);
  });
});
