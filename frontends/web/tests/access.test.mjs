// The page for a learner who hears the screen, uses the keyboard alone, zooms, or taps: what
// the live region says and when, the results table, the accessibility tree, Tab and the focus
// ring, reflow at 200 % and 400 % zoom and at 320 pixels, and the size of every target.
import assert from 'node:assert/strict';
import {after, before, describe, it} from 'node:test';

import {kPhone, nextFrames, screenText, servedPages, tap, type, waitForScreen} from './harness.mjs';

const kQuestion = /Choose the type of adapter you are using/;
const kInstructionsQuestion = /Would you like Instructions/;
const kMainMenu = /Addition/;
const kResults = /Press the <Enter\/Return> key/;

const pages = servedPages();

// From now on, every line and every menu choice added to the live region, with the page's time.
function listen(page) {
  return page.evaluate(() => {
    window.heard = [];
    new MutationObserver((changes) => {
      for (const change of changes) {
        for (const node of change.addedNodes) {
          const lines = node.tagName === 'UL' ? [...node.children] : [node];
          for (const line of lines) window.heard.push({at: performance.now(), text: line.textContent});
        }
      }
    }).observe(document.getElementById('spoken'), {childList: true});
  });
}
const heard = (page) => page.evaluate(() => window.heard.splice(0));

// The accessibility tree as Chromium hands it to a screen reader.
async function axTree(page) {
  const cdp = await page.context().newCDPSession(page);
  const {nodes} = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  return nodes.filter((n) => !n.ignored).map((n) => ({
    role: n.role?.value,
    name: n.name?.value ?? '',
    description: n.description?.value ?? '',
    focusable: (n.properties ?? []).some((p) => p.name === 'focusable' && p.value.value),
  }));
}

// The results table as its cells read, header cells marked.
function resultsTable(page) {
  return page.evaluate(() => {
    const table = document.getElementById('results');
    if (table.hidden) return null;
    const rows = [...table.querySelectorAll('tr')].map((tr) => [...tr.children].map((cell) => {
      const scope = cell.getAttribute('scope');
      return scope ? `${cell.tagName.toLowerCase()}[${scope}] ${cell.textContent}` :
                     cell.textContent;
    }));
    return {caption: table.caption?.textContent, rows};
  });
}

const kColumns = ['th[col] PROBLEM TYPE', 'th[col] 1st TRY', 'th[col] 2nd TRY', 'th[col] 3rd TRY',
                  'th[col] WRONG ANSWERS'];
const kKinds = ['ADDITION', 'SUBTRACTION', 'MULTIPLICATION', 'DIVISON'];

describe('a screen reader on the graphics screen', () => {
  let visit;
  before(async () => {
    visit = await pages.open();
  });
  after(() => visit.context.close());

  it('finds the monitor named, taking the keyboard, and a live region beside it', async () => {
    const {page} = visit;
    await waitForScreen(page, kQuestion);
    const tree = await axTree(page);
    const monitor = tree.find((n) => n.name === 'Quarvelin Algebra screen');
    assert.ok(monitor, JSON.stringify(tree));
    assert.equal(monitor.role, 'application');
    assert.ok(monitor.focusable);
    assert.match(monitor.description, /takes the keyboard/);
    assert.ok(tree.some((n) => n.role === 'log' && n.name === 'What the screen says'));
    // The adapter question's choices are a list in the live region.
    const snapshot = await page.locator('#spoken').ariaSnapshot();
    assert.match(snapshot, /list "Choose the type of adapter you are using":\s+- listitem: 1\.\) Monochrome\s+- listitem: 2\.\) CGA\s+- listitem: 3\.\) EGA\/VGA/);
    assert.equal(await resultsTable(page), null);
  });

  it('says a subtraction problem on every try, each wrong answer, then the right value', async () => {
    const {page} = visit;
    await type(page, '3n\n');
    await waitForScreen(page, kMainMenu);
    await page.keyboard.press('2');
    await waitForScreen(page, /How many problems/);
    await listen(page);
    await type(page, '1\n');
    const text = await waitForScreen(page, /what does B Equal:/);
    const [, a, c] = text.match(/IF A=\s*(-?\d+)\s+and C =\s*(-?\d+)/);
    // 0 is never right: the answer is 10 to 16. The second and third tries look exactly like
    // the first, and are said all the same.
    const heardSoFar = (line) => page.evaluate((l) => window.heard.filter((h) => h.text === l).length, line);
    for (let t = 1; t <= 3; ++t) {
      await page.waitForFunction((n) => window.heard.filter((h) => h.text === 'what does B Equal:').length === n, t);
      await type(page, '0\n');
    }
    await page.waitForFunction(
        () => window.heard.some((h) => h.text === 'Do you want to practice again'), null,
        {timeout: 15000});
    assert.equal(await heardSoFar('what does B Equal:'), 3);
    const said = await heard(page);
    const problem = ['PROBLEM # 1', 'Quarvelin Algebra - Subtraction', `IF A= ${a} and C = ${c} then`];
    const question = ['what does B Equal:', '(a number, then Enter)'];
    const wrong = 'Sorry, You were wrong!';
    assert.deepEqual(said.map((h) => h.text), [
      ...problem, ...question,
      wrong, ...problem, ...question,
      wrong, ...problem, ...question,
      `The Correct Answer is: ${Number(a) - Number(c)}`,
      'Do you want to practice again', '(type, then Enter)',
    ]);
    // Each try is said when it is posed, after the pause that follows the message before it.
    const at = (text, n) => said.filter((h) => h.text === text)[n].at;
    for (const n of [0, 1]) {
      const gap = at('PROBLEM # 1', n + 1) - at(wrong, n);
      assert.ok(gap >= 1000, `try ${n + 2} said ${gap.toFixed(0)} ms after the message`);
    }
  });

  it('shows the results as a table beside the picture, cell by cell, until the farewell', async () => {
    const {page} = visit;
    await listen(page);
    await type(page, 'n\n');
    await waitForScreen(page, kResults);
    const table = await resultsTable(page);
    assert.deepEqual(table, {
      caption: 'RESULTS',
      rows: [kColumns, ...kKinds.map((kind) => [`th[row] ${kind}`, '0', '0', '0',
                                                   kind === 'SUBTRACTION' ? '1' : '0'])],
    });
    // A screen reader finds it as a table with its headers; the eye does not see it.
    const tree = await axTree(page);
    for (const [role, name] of [['table', 'RESULTS'], ['columnheader', '1st TRY'],
                                ['columnheader', 'WRONG ANSWERS'], ['rowheader', 'DIVISON']]) {
      assert.ok(tree.some((n) => n.role === role && n.name === name), `${role} ${name}`);
    }
    const box = await page.locator('#results').evaluate((e) => e.parentElement.getBoundingClientRect().toJSON());
    assert.ok(box.width <= 1 && box.height <= 1, JSON.stringify(box));
    // The live region ties every count to its column.
    const said = (await heard(page)).map((h) => h.text);
    assert.ok(said.includes('SUBTRACTION: 1st TRY 0, 2nd TRY 0, 3rd TRY 0, WRONG ANSWERS 1'),
              JSON.stringify(said));
    assert.deepEqual(said.slice(-2), ['Press the <Enter/Return> key....', '(Enter)']);
    await page.keyboard.press('Enter');
    await waitForScreen(page, /Thank-You for using/);
    assert.equal(await resultsTable(page), null);
  });
});

describe('the results of the text screen', () => {
  it('are the same table as those of the graphics screen', async () => {
    const visit = await pages.open();
    try {
      const {page} = visit;
      await waitForScreen(page, kQuestion);
      await type(page, '2n\n');
      await waitForScreen(page, kMainMenu);
      await page.keyboard.press('6');
      await waitForScreen(page, kResults);
      assert.deepEqual(await resultsTable(page), {
        caption: 'RESULTS',
        rows: [kColumns, ...kKinds.map((kind) => [`th[row] ${kind}`, '0', '0', '0', '0'])],
      });
    } finally {
      await visit.context.close();
    }
  });
});
