// The page for a learner who hears the screen, uses the keyboard alone, zooms, or taps: what
// the live region says and when, the results table, the accessibility tree, Tab and the focus
// ring, reflow at 200 % and 400 % zoom and at 320 pixels, and the size of every target.
import assert from 'node:assert/strict';
import {after, before, describe, it} from 'node:test';

import {kPhone, nextFrames, pagePixels, screenText, servedPages, tap, type, waitForScreen} from './harness.mjs';

const kQuestion = /Choose the type of adapter you are using/;
const kInstructionsQuestion = /Would you like Instructions/;
const kMainMenu = /Addition/;
const kResults = /Press the <Enter\/Return> key/;

const pages = servedPages();

// From now on, every announcement added to the live region, with the page's time, and whether
// it reached the region as one text, as a screen reader takes it in one piece.
function listen(page) {
  return page.evaluate(() => {
    window.heard = [];
    if (window.listening) return;
    window.listening = true;
    new MutationObserver((changes) => {
      for (const change of changes) {
        for (const node of change.addedNodes) {
          const oneText = node.childNodes.length === 1 && node.firstChild.nodeType === Node.TEXT_NODE;
          window.heard.push({at: performance.now(), text: node.textContent, oneText});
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
    // A text entry: a screen reader that reads pages goes to its focus mode when it has the
    // focus, so the keys go to the program with no command of the reader's first.
    assert.equal(monitor.role, 'textbox');
    assert.ok(monitor.focusable);
    assert.match(monitor.description, /takes the keyboard/);
    assert.ok(tree.some((n) => n.role === 'log' && n.name === 'What the screen says'));
    // The adapter question and its choices are one announcement in the live region, one text in
    // the order of the screen, with the keys that answer it.
    const announced = await page.evaluate(() => [...document.getElementById('spoken').childNodes].map(
        (n) => ({texts: [...n.childNodes].map((c) => c.nodeType === Node.TEXT_NODE ? 'text' : c.tagName),
                 text: n.textContent})));
    // The page says, once and first, that the monitor takes the keys.
    assert.deepEqual(announced, [{
      texts: ['text'],
      text: 'Quarvelin Algebra screen. It takes the keyboard: what you type goes to the program, ' +
          'and Enter ends an answer. Tab moves on to the page\'s buttons. ' +
          'Choose the type of adapter you are using. 1.) Monochrome. 2.) CGA. 3.) EGA/VGA. ' +
          'Please press the corresponding key for your setup. (press 1 to 3)',
    }]);
    assert.equal(await resultsTable(page), null);
  });

  it('says a subtraction problem on every try, each wrong answer, then the right value', async (t) => {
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
    // The problem and its question, one announcement in the order of the screen, its signs in
    // words: a screen reader's voice passes over "=" and "#".
    const spokenNumber = (n) => (Number(n) < 0 ? `minus ${-Number(n)}` : `${Number(n)}`);
    const posed = 'PROBLEM number 1. Quarvelin Algebra - Subtraction. ' +
        `IF A equals ${spokenNumber(a)} and C equals ${spokenNumber(c)} then. ` +
        'what does B Equal: (a number, then Enter)';
    const heardSoFar = (line) => page.evaluate((l) => window.heard.filter((h) => h.text === l).length, line);
    for (let t = 1; t <= 3; ++t) {
      await page.waitForFunction(([l, n]) => window.heard.filter((h) => h.text === l).length === n,
                                 [posed, t]);
      await type(page, '0\n');
    }
    const again = 'Do you want to practice again. (Y or N, then Enter)';
    await page.waitForFunction((l) => window.heard.some((h) => h.text === l), again,
                               {timeout: 15000});
    assert.equal(await heardSoFar(posed), 3);
    const said = await heard(page);
    const wrong = 'Sorry, You were wrong!';
    assert.deepEqual(said.map((h) => h.text), [
      posed, wrong, posed, wrong, posed,
      `The Correct Answer is: ${spokenNumber(Number(a) - Number(c))}`,
      again,
    ]);
    assert.ok(said.every((h) => h.oneText), JSON.stringify(said));
    // Each try is said when it is posed, after the pause that follows the message before it.
    const at = (text, n) => said.filter((h) => h.text === text)[n].at;
    for (const n of [0, 1]) {
      const gap = at(posed, n + 1) - at(wrong, n);
      assert.ok(gap >= 1000, `try ${n + 2} said ${gap.toFixed(0)} ms after the message`);
      t.diagnostic(`try ${n + 2} said ${gap.toFixed(0)} ms after the message before it`);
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
    // The first count of each row, reached from its row header, names its column too.
    const cells = tree.filter((n) => n.role === 'cell');
    assert.equal(cells.length, 16);
    assert.deepEqual(cells.map((n) => n.description),
                     kKinds.flatMap(() => ['1st TRY', '', '', '']));
    const box = await page.locator('#results').evaluate((e) => e.parentElement.getBoundingClientRect().toJSON());
    assert.ok(box.width <= 1 && box.height <= 1, JSON.stringify(box));
    // The live region ties every count to its column, row by row, then asks for Enter: one
    // announcement.
    const said = (await heard(page)).map((h) => h.text);
    const rows = kKinds.map((kind) => `${kind}: 1st TRY 0, 2nd TRY 0, 3rd TRY 0, WRONG ANSWERS ${
                                          kind === 'SUBTRACTION' ? 1 : 0}`);
    assert.deepEqual(said, [`RESULTS. ${rows.join('. ')}. Press the <Enter/Return> key.... (Enter)`]);
    await page.keyboard.press('Enter');
    await waitForScreen(page, /Thank-You for using/);
    assert.equal(await resultsTable(page), null);
    // Every announcement of the run one text; that the monitor takes the keys said once.
    const all = await page.evaluate(() => [...document.querySelectorAll('#spoken > div')].map(
        (d) => ({oneText: d.childNodes.length === 1 && d.firstChild.nodeType === Node.TEXT_NODE,
                 text: d.textContent})));
    assert.ok(all.every((a) => a.oneText), JSON.stringify(all));
    assert.equal(all.filter((a) => a.text.includes('takes the keyboard')).length, 1);
  });
});

describe('a screen reader at load', () => {
  // A reader that finds the page loaded with the focus elsewhere reads it aloud in its browse
  // mode, and stays there: the monitor has the focus from the first frame, the program's
  // WebAssembly held back here until the page has looked, so the program has not started by then.
  it('finds the monitor focused from the first frames, before the program starts', async () => {
    const visit = await pages.open({
      prepare: (context) => context.route('**/algebra.wasm', async (route) => {
        // The visit's one page, for the service worker's request too.
        await context.pages()[0].waitForFunction(() => window.focusedEarly !== undefined);
        await route.continue();
      }),
      initScript: () => {
        document.addEventListener('DOMContentLoaded', () => requestAnimationFrame(() => requestAnimationFrame(() => {
          window.focusedEarly = {id: document.activeElement?.id,
                                 programPicture: window.algebraPage?.monitor?.programPictureMs() ?? null};
        })));
      },
    });
    try {
      const {page} = visit;
      await waitForScreen(page, kQuestion);
      assert.deepEqual(await page.evaluate(() => window.focusedEarly), {id: 'screen', programPicture: null});
    } finally {
      // The service worker may still be fetching its copy of the program.
      await visit.context.unrouteAll({behavior: 'ignoreErrors'});
      await visit.context.close();
    }
  });
});

describe('the results of the text screen', () => {
  it('are the same table as those of the graphics screen', async () => {
    const visit = await pages.open({quickPauses: true});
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

// The focused element's id, or its key for a keypad key.
const focused = (page) => page.evaluate(() => {
  const e = document.activeElement;
  return e.dataset.key ? `key ${e.dataset.key}` : e.id;
});

describe('the keyboard alone', () => {
  let visit;
  before(async () => {
    // A window wider than 4:3, so there is room beside the monitor.
    visit = await pages.open({device: {viewport: {width: 1200, height: 700}}, quickPauses: true});
  });
  after(() => visit.context.close());

  it('moves between the monitor and the page\'s controls with Tab and Shift+Tab', async () => {
    const {page} = visit;
    await waitForScreen(page, kQuestion);
    assert.equal(await focused(page), 'screen');
    await page.keyboard.press('Tab');
    assert.equal(await focused(page), 'keypad-show');
    await page.keyboard.press('Shift+Tab');
    assert.equal(await focused(page), 'screen');
    // Tab went to no screen: the program still asks its question, and takes the next key.
    await page.keyboard.press('3');
    await waitForScreen(page, kInstructionsQuestion);
  });

  it('rings the monitor while it has the focus, beside the picture, not over it', async () => {
    const {page} = visit;
    const ring = () => page.evaluate(() => {
      const style = getComputedStyle(document.getElementById('monitor'));
      return `${style.outlineStyle} ${style.outlineWidth} ${style.outlineColor}`;
    });
    assert.equal(await ring(), 'solid 3px rgb(255, 255, 85)');
    const box = await page.locator('#monitor').boundingBox();
    // Whole pixels of the 3 pixels round the monitor's edge, and of the picture inside it.
    const y = Math.ceil(box.y) + 100;
    const left = await pagePixels(page, {x: Math.floor(box.x) - 2, y, width: 2, height: 1});
    const inside = await pagePixels(page, {x: Math.ceil(box.x) + 1, y, width: 3, height: 1});
    assert.deepEqual(left, ['FFFF55', 'FFFF55']);
    assert.ok(!inside.includes('FFFF55'), inside.join(' '));
    await page.keyboard.press('Tab');
    assert.equal((await ring()).split(' ')[0], 'none');
  });

  it('works every control with Enter and with Space', async () => {
    const {page} = visit;
    // Focus is on the Keypad button: Space shows the keypad and gives the monitor the focus.
    assert.equal(await focused(page), 'keypad-show');
    await page.keyboard.press(' ');
    assert.ok(await page.locator('#keypad').isVisible());
    assert.equal(await focused(page), 'screen');
    // Through the keypad's keys to N, pressed with Enter, then to Enter, pressed with Space.
    const tabTo = async (target) => {
      for (let i = 0; i < 30 && (await focused(page)) !== target; ++i) {
        await page.keyboard.press('Tab');
      }
      assert.equal(await focused(page), target);
    };
    await tabTo('key N');
    await page.keyboard.press('Enter');
    assert.match(await screenText(page), /\? N/);
    await tabTo('key Enter');
    await page.keyboard.press(' ');
    await waitForScreen(page, kMainMenu);
    // The keypad's own Hide key, with Enter.
    await tabTo('keypad-hide');
    await page.keyboard.press('Enter');
    assert.equal(await page.locator('#keypad').isVisible(), false);
    assert.deepEqual(visit.errors, []);
  });
});

// Everything a visible control or the monitor takes up, and what the page needs of the window.
function layout(page) {
  return page.evaluate(() => {
    const shown = [...document.querySelectorAll('button, #monitor')].filter((e) => {
      const box = e.getBoundingClientRect();
      return box.width > 0 && box.height > 0 && getComputedStyle(e).visibility !== 'hidden';
    });
    const root = document.documentElement;
    return {
      width: root.clientWidth,
      scrollWidth: root.scrollWidth,
      scrollHeight: root.scrollHeight,
      scrollsDown: getComputedStyle(root).overflowY !== 'hidden' &&
          getComputedStyle(document.body).overflowY !== 'hidden',
      boxes: shown.map((e) => {
        const box = e.getBoundingClientRect();
        return {
          what: e.id || e.dataset.key || e.textContent,
          left: box.left + scrollX,
          right: box.right + scrollX,
          top: box.top + scrollY,
          bottom: box.bottom + scrollY,
          width: box.width,
          height: box.height,
        };
      }),
    };
  });
}

describe('zoom', () => {
  it('lets a phone zoom the page, and keeps double taps off the keypad\'s keys alone', async () => {
    const visit = await pages.open({device: kPhone});
    try {
      const {page} = visit;
      await waitForScreen(page, kQuestion);
      const viewport = await page.locator('meta[name=viewport]').getAttribute('content');
      assert.doesNotMatch(viewport, /maximum-scale|user-scalable/);
      const touch = await page.evaluate(() => ({
        page: getComputedStyle(document.documentElement).touchAction,
        body: getComputedStyle(document.body).touchAction,
        monitor: getComputedStyle(document.getElementById('screen')).touchAction,
        keys: [...new Set([...document.querySelectorAll('#keypad button')].map(
            (b) => getComputedStyle(b).touchAction))],
      }));
      assert.deepEqual(touch, {page: 'auto', body: 'auto', monitor: 'auto', keys: ['manipulation']});
    } finally {
      await visit.context.close();
    }
  });

  // 1280x1024 at 200 % and 400 %, and a phone 320 pixels wide, with the keypad and without.
  const kWindows = [
    {what: '200 %', device: {viewport: {width: 640, height: 512}, deviceScaleFactor: 2}},
    {what: '400 %', device: {viewport: {width: 320, height: 256}, deviceScaleFactor: 4}},
    {what: '320 wide', device: {...kPhone, viewport: {width: 320, height: 568}}},
    {what: '320 wide at 200 %', device: {...kPhone, viewport: {width: 320, height: 284}}},
  ];
  for (const {what, device} of kWindows) {
    it(`cuts nothing off and scrolls nothing sideways at ${what}`, async (t) => {
      const visit = await pages.open({device});
      try {
        const {page} = visit;
        await waitForScreen(page, kQuestion);
        for (const keypad of [false, true]) {
          await page.evaluate((shown) => {
            const button = document.getElementById(shown ? 'keypad-show' : 'keypad-hide');
            if (!button.hidden && getComputedStyle(button).display !== 'none') button.click();
          }, keypad);
          await nextFrames(page);
          const seen = await layout(page);
          const name = `${what}, keypad ${keypad ? 'shown' : 'hidden'}`;
          assert.ok(seen.scrollWidth <= seen.width, `${name}: ${seen.scrollWidth} wide`);
          const monitor = seen.boxes.find((b) => b.what === 'monitor');
          assert.ok(monitor.width >= 100, `${name}: monitor ${monitor.width} wide`);
          for (const box of seen.boxes) {
            assert.ok(box.left >= 0 && box.right <= seen.width + 0.5 && box.top >= 0 &&
                          box.bottom <= seen.scrollHeight + 0.5,
                      `${name}: ${box.what} at ${JSON.stringify(box)}`);
          }
          if (seen.scrollHeight > device.viewport.height) {
            assert.ok(seen.scrollsDown, `${name}: taller than the window and cannot scroll`);
          }
          t.diagnostic(`${name}: monitor ${monitor.width.toFixed(0)}x${
              monitor.height.toFixed(0)}, page ${seen.scrollWidth}x${seen.scrollHeight}`);
        }
      } finally {
        await visit.context.close();
      }
    });
  }
});

// WCAG's relative luminance of "rgb(r, g, b)", and the contrast of two colours.
function contrast(a, b) {
  const luminance = (rgb) => {
    const [r, g, bl] = rgb.match(/\d+/g).slice(0, 3).map((v) => {
      const c = Number(v) / 255;
      return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * bl;
  };
  const [high, low] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (high + 0.05) / (low + 0.05);
}

describe('targets under a finger', () => {
  it('are 44x44 at least, and the Keypad button reads at 4.5:1 with no fading', async (t) => {
    const visit = await pages.open({device: kPhone, quickPauses: true});
    try {
      const {page} = visit;
      await waitForScreen(page, kQuestion);
      const small = (seen) =>
          seen.boxes.filter((b) => b.what !== 'monitor' && (b.width < 44 || b.height < 44));
      assert.deepEqual(small(await layout(page)), []);
      await tap(page, '3');
      await page.locator('#keypad-hide').tap();
      await nextFrames(page);
      const seen = await layout(page);
      assert.deepEqual(small(seen), []);
      const keypadButton = seen.boxes.find((b) => b.what === 'keypad-show');
      assert.ok(keypadButton, 'the Keypad button is not shown');
      const look = await page.evaluate(() => {
        const button = document.getElementById('keypad-show');
        const style = getComputedStyle(button);
        let opacity = 1;
        for (let e = button; e; e = e.parentElement) opacity *= Number(getComputedStyle(e).opacity);
        return {color: style.color, background: style.backgroundColor, opacity};
      });
      assert.equal(look.opacity, 1);
      const ratio = contrast(look.color, look.background);
      t.diagnostic(`Keypad button ${keypadButton.width.toFixed(0)}x${
          keypadButton.height.toFixed(0)}, contrast ${ratio.toFixed(1)}:1`);
      assert.ok(ratio >= 4.5, `${ratio.toFixed(2)}:1`);
      // The button that starts a run again, at the end.
      await page.locator('#keypad-show').tap();
      await tap(page, 'n\n');
      await waitForScreen(page, kMainMenu);
      await tap(page, '6');
      await waitForScreen(page, kResults);
      await tap(page, '\n');
      await page.waitForFunction(() => !algebraTest.running(), null, {timeout: 10000});
      const again = await page.locator('#again').boundingBox();
      assert.ok(again.width >= 44 && again.height >= 44, JSON.stringify(again));
      // It has the focus, and Space presses it, as Enter would.
      assert.equal(await focused(page), 'again');
      await page.keyboard.press(' ');
      await waitForScreen(page, kInstructionsQuestion);
      assert.deepEqual(visit.errors, []);
    } finally {
      await visit.context.close();
    }
  });
});

// How often the cursor's underline changed over `ms`, sampled every 50 ms.
function cursorChanges(page, ms) {
  return page.evaluate(async (duration) => {
    const canvas = document.getElementById('cursor');
    const ctx = canvas.getContext('2d');
    // Whether the underline is drawn: its rows on the cursor's canvas hold a lit pixel.
    const seen = () => {
      const {first, end} = algebraPage.cursor.rows();
      return end > first &&
          ctx.getImageData(0, first, canvas.width, end - first).data.some((v, i) => i % 4 === 3 && v > 0);
    };
    let last = seen();
    let changes = 0;
    for (let t = 0; t < duration; t += 50) {
      await new Promise((resolve) => setTimeout(resolve, 50));
      const now = seen();
      if (now !== last) ++changes;
      last = now;
    }
    return changes;
  }, ms);
}

describe('a learner who asks for less motion', () => {
  it('sees the cursor lit and still; others see it blink', async (t) => {
    // The two learners side by side, each in a page of their own.
    await Promise.all(['reduce', 'no-preference'].map(async (reducedMotion) => {
      const visit = await pages.open(
          {device: {viewport: {width: 1280, height: 960}, reducedMotion}, quickPauses: true});
      try {
        const {page} = visit;
        await waitForScreen(page, kQuestion);
        await page.keyboard.press('3');
        await waitForScreen(page, kInstructionsQuestion);
        assert.ok((await page.evaluate(() => algebraPage.cursor.place())).visible);
        const changes = await cursorChanges(page, 3000);
        t.diagnostic(`${reducedMotion}: ${changes} changes of the cursor in 3 s`);
        if (reducedMotion === 'reduce') {
          assert.equal(changes, 0);
        } else {
          assert.ok(changes >= 4, `${changes} changes`);
        }
      } finally {
        await visit.context.close();
      }
    }));
  });
});

describe('high contrast', () => {
  it('keeps an edge round every key of the keypad', async () => {
    const visit = await pages.open({device: {...kPhone, forcedColors: 'active'}});
    try {
      const {page} = visit;
      await waitForScreen(page, kQuestion);
      const keys = await page.evaluate(() => [...document.querySelectorAll('#keypad button')].map((b) => {
        const style = getComputedStyle(b);
        return {key: b.dataset.key ?? b.id, width: parseFloat(style.borderTopWidth),
                style: style.borderTopStyle, box: b.getBoundingClientRect().width};
      }));
      assert.equal(keys.length, 18);
      for (const key of keys) {
        assert.ok(key.box > 0 && key.width >= 1 && key.style === 'solid', JSON.stringify(key));
      }
    } finally {
      await visit.context.close();
    }
  });
});

describe('the end of a run', () => {
  it('leaves no hidden control for Tab to reach', async () => {
    const visit = await pages.open({device: {viewport: {width: 1280, height: 960}}, quickPauses: true});
    try {
      const {page} = visit;
      await waitForScreen(page, kQuestion);
      await type(page, '3n\n');
      await waitForScreen(page, kMainMenu);
      await page.keyboard.press('6');
      await waitForScreen(page, kResults);
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => !algebraTest.running(), null, {timeout: 10000});
      const reached = [];
      for (let i = 0; i < 6; ++i) {
        reached.push(await focused(page));
        await page.keyboard.press('Tab');
      }
      assert.ok(!reached.includes('keypad-show'), JSON.stringify(reached));
      assert.ok(reached.includes('again'), JSON.stringify(reached));
      // A new run brings the button back.
      await page.locator('#again').click();
      await waitForScreen(page, kInstructionsQuestion);
      assert.ok(await page.locator('#keypad-show').isVisible());
    } finally {
      await visit.context.close();
    }
  });
});

describe('400 % zoom', () => {
  it('keeps the Keypad button clear of the monitor and its ring', async () => {
    const visit = await pages.open({device: {viewport: {width: 320, height: 200}, deviceScaleFactor: 4}});
    try {
      const {page} = visit;
      await waitForScreen(page, kQuestion);
      await nextFrames(page);
      const monitor = await page.locator('#monitor').boundingBox();
      const button = await page.locator('#keypad-show').boundingBox();
      const ring = 3;
      const apart = button.x >= monitor.x + monitor.width + ring ||
          button.y >= monitor.y + monitor.height + ring;
      assert.ok(apart, `monitor ${JSON.stringify(monitor)}, button ${JSON.stringify(button)}`);
      assert.ok(monitor.width >= 200, JSON.stringify(monitor));
    } finally {
      await visit.context.close();
    }
  });
});
