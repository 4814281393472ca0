// The web page on a touch screen without a keyboard, and for a learner who hears the screen:
// the on-screen keypad, the system keyboard's field, the layout beside the monitor, pinch zoom,
// and the live region a screen reader reads.
import assert from 'node:assert/strict';
import {after, before, describe, it} from 'node:test';

import {kPhone, nextFrames, screenText, servedPages, tap, waitForScreen} from './harness.mjs';

const kQuestion = /Choose the type of adapter you are using/;
const kInstructionsQuestion = /Would you like Instructions/;
const kMainMenu = /Addition/;
const kProblemCount = /How many problems do you want to do\?/;

// "If A= 5  and C = 7  then," read off the screen.
function problemOf(text) {
  const match = text.match(/If A=\s*(-?[\d.]+)\s+and C =\s*(-?[\d.]+)/);
  assert.ok(match, `no problem on the screen:\n${text}`);
  return {a: Number(match[1]), c: Number(match[2])};
}

// Each announcement of the live region.
const spokenLines = (page) => page.evaluate(
    () => [...document.querySelectorAll('#spoken > div')].map((e) => e.textContent));
const heardIn = (lines, words) => lines.some((l) => l.includes(words));

function overlaps(a, b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
      b.y < a.y + a.height;
}

// The monitor at 4:3 inside the window, the keypad's keys inside it too, none over the monitor
// and none smaller than a fingertip.
async function checkLayout(page, what) {
  // The monitor is fitted to its new room in the frame after a resize.
  await page.evaluate(
      () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  const {width, height} = page.viewportSize();
  const monitor = await page.locator('#monitor').boundingBox();
  assert.ok(Math.abs(monitor.width * 3 - monitor.height * 4) < 8, `${what}: not 4:3`);
  assert.ok(monitor.width >= width * 0.6 || monitor.height >= height * 0.6, `${what}: too small`);
  const keys = await page.locator('#keypad button[data-key], #keypad-abc').all();
  assert.equal(keys.length, 17);
  for (const key of keys) {
    const box = await key.boundingBox();
    const name = `${what}: key ${await key.textContent()}`;
    assert.ok(!overlaps(box, monitor), `${name} covers the monitor`);
    assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= width + 0.5 &&
                  box.y + box.height <= height + 0.5,
              `${name} is off the screen`);
    assert.ok(box.width >= 44 && box.height >= 44, `${name} is ${box.width}x${box.height}`);
  }
  for (const [x, y] of [[0, 0], [monitor.width - 1, monitor.height - 1]]) {
    const top = await page.evaluate(
        ([px, py]) => document.elementFromPoint(px, py)?.id, [monitor.x + x, monitor.y + y]);
    assert.equal(top, 'screen', `${what}: something lies over the monitor at ${x},${y}`);
  }
}

const pages = servedPages();

describe('a phone without a keyboard', () => {
  let visit;
  before(async () => {
    visit = await pages.open({device: kPhone});
  });
  after(() => visit.context.close());

  it('shows the keypad beside the monitor upright and on its side, never over it', async () => {
    const {page} = visit;
    await waitForScreen(page, kQuestion);
    assert.ok(await page.locator('#keypad').isVisible());
    await checkLayout(page, 'upright');
    await page.setViewportSize({width: 844, height: 390});
    await checkLayout(page, 'on its side');
    await page.setViewportSize(kPhone.viewport);
    await checkLayout(page, 'upright again');
  });

  it('puts the adapter question\'s words in the live region', async () => {
    const lines = await spokenLines(visit.page);
    for (const words
             of ['Choose the type of adapter you are using', '1.) Monochrome', '2.) CGA',
                 '3.) EGA/VGA', 'Please press the corresponding key for your setup.']) {
      assert.ok(heardIn(lines, words), `"${words}" not in ${JSON.stringify(lines)}`);
    }
  });

  it('zooms when pinched, and back, the program going on as before', async () => {
    const {page} = visit;
    const before = await page.locator('#monitor').boundingBox();
    // Two fingers on the monitor, moving apart, then together.
    const cdp = await visit.context.newCDPSession(page);
    const fingers = (apart) => [{x: 195 - apart, y: 150}, {x: 195 + apart, y: 150}];
    const pinch = async (from, to) => {
      const step = from < to ? 5 : -5;
      await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: fingers(from)});
      for (let apart = from + step; step > 0 ? apart <= to : apart >= to; apart += step) {
        await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: fingers(apart)});
      }
      await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
      await page.waitForTimeout(400);
      return page.evaluate(() => window.visualViewport.scale);
    };
    const zoomed = await pinch(20, 150);
    assert.ok(zoomed > 1.5, `pinched out to ${zoomed}`);
    assert.match(await screenText(page), kQuestion);
    let scale = zoomed;
    for (let i = 0; i < 4 && scale > 1; ++i) scale = await pinch(150, 10);
    assert.equal(scale, 1);
    assert.deepEqual(await page.locator('#monitor').boundingBox(), before);
  });

  it('plays a problem by taps alone, the problem\'s line in the live region', async () => {
    const {page} = visit;
    await tap(page, '3');
    await waitForScreen(page, kInstructionsQuestion);
    // The graphic title's spaced-out letters are read as the words they spell.
    assert.ok(heardIn(await spokenLines(page), 'Presents. Quarvelin Algebra. Drills'));
    await tap(page, 'n\n');
    await waitForScreen(page, kMainMenu);
    await tap(page, '1');
    await waitForScreen(page, kProblemCount);
    await tap(page, '1\n');
    const problem = problemOf(await waitForScreen(page, /what does B Equal:/));
    const line = (await screenText(page)).split('\n').find((l) => l.includes('If A='));
    // Said with its signs in words.
    const words = line.trim().replace(/\s+/g, ' ').replace(/ ?= ?/g, ' equals ').replace(/ -(\d)/g, ' minus $1');
    assert.ok(heardIn(await spokenLines(page), words),
              `"${words}" not in the live region`);
    await tap(page, `${problem.a + problem.c}\n`);
    await waitForScreen(page, /You are Correct!/);
    assert.ok(heardIn(await spokenLines(page), 'You are Correct!'));
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
  });

  it('goes through the results to the farewell and starts again by taps', async () => {
    const {page} = visit;
    await waitForScreen(page, /Do you want to practice again/);
    await tap(page, 'n\n');
    const results = await waitForScreen(page, /Press the <Enter\/Return> key/);
    const row = results.split('\n').find((l) => l.includes('ADDITION'));
    assert.deepEqual(row.match(/\d+/g), ['1'], row);
    assert.ok(heardIn(await spokenLines(page), 'ADDITION: 1st TRY 1, 2nd TRY 0, 3rd TRY 0, WRONG ANSWERS 0'),
              'the results row is not in the live region');
    await tap(page, '\n');
    await waitForScreen(page, /Thank-You for using/);
    await page.waitForFunction(() => !algebraTest.running(), null, {timeout: 10000});
    await tap(page, '\n');
    await waitForScreen(page, kInstructionsQuestion);
    assert.equal(await page.evaluate(() => algebraTest.running()), true);
    assert.deepEqual(visit.errors, []);
  });
});

describe('the system keyboard', () => {
  it('types through a hidden text field, in order, and gives the keypad back', async () => {
    const visit = await pages.open({
      device: kPhone,
      quickPauses: true,
      initScript: () => localStorage.setItem('QuarvelinAlgebra/ALGEBRA.CFG', ' 2 \r\n'),
    });
    try {
      const {page} = visit;
      await waitForScreen(page, kInstructionsQuestion);
      await page.locator('#keypad-abc').tap();
      const field = await page.evaluate(() => {
        const e = document.activeElement;
        return {id: e.id, type: e.type, inputMode: e.inputMode};
      });
      assert.deepEqual(field, {id: 'typing', type: 'text', inputMode: 'text'});
      assert.ok(await page.locator('#keypad').isHidden(), 'the keypad stays under the keyboard');
      // A phone's keyboard sends words, not keys.
      await page.keyboard.insertText('n');
      await page.keyboard.press('Enter');
      await waitForScreen(page, kMainMenu);
      await page.keyboard.insertText('1');
      await waitForScreen(page, kProblemCount);
      await page.keyboard.insertText('12');
      await page.evaluate(() => {
        const typing = document.getElementById('typing');
        typing.value = typing.value.slice(0, -1);
        typing.dispatchEvent(new InputEvent('input', {inputType: 'deleteContentBackward'}));
      });
      await page.keyboard.insertText('3');
      await waitForScreen(page, /How many problems do you want to do\? 13$/m);
      await page.locator('#screen').tap();
      assert.ok(await page.locator('#keypad').isVisible(), 'the keypad did not come back');
      assert.deepEqual(visit.errors, []);
    } finally {
      await visit.context.close();
    }
  });
});

describe('a desktop with a mouse', () => {
  it('shows no keypad until asked, then one that types and leaves the monitor free', async () => {
    const visit = await pages.open({quickPauses: true});
    try {
      const {page} = visit;
      await waitForScreen(page, kQuestion);
      assert.ok(await page.locator('#keypad').isHidden());
      await nextFrames(page);
      assert.deepEqual(await page.locator('#monitor').boundingBox(),
                       {x: 0, y: 0, width: 1280, height: 960});
      await page.locator('#keypad-show').click();
      await checkLayout(page, 'asked for');
      await page.locator('#keypad button[data-key="3"]').click();
      await waitForScreen(page, kInstructionsQuestion);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
      await page.locator('#keypad-hide').click();
      assert.ok(await page.locator('#keypad').isHidden());
      await nextFrames(page);
      assert.deepEqual(await page.locator('#monitor').boundingBox(),
                       {x: 0, y: 0, width: 1280, height: 960});
    } finally {
      await visit.context.close();
    }
  });
});
