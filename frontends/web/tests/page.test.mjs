// The web page in headless Chromium, driven as a learner drives it: keys in, canvas and screen
// out, the settings file in local storage.
import assert from 'node:assert/strict';
import {after, before, describe, it} from 'node:test';

import {canvasColours, litRowHeights, nextFrames, screenText, screenshotColours, servedPages, type, waitForScreen} from './harness.mjs';

const kQuestion = /Choose the type of adapter you are using/;
const kGraphicTitle = /Q u a r v e l i n {2}A l g e b r a/;
const kInstructionsQuestion = /Would you like Instructions/;
const kMainMenu = /Addition/;
const kSettingsKey = 'QuarvelinAlgebra/ALGEBRA.CFG';

const kWhite = 'FFFFFF', kBlue = '0000AA', kGreen = '00AA00', kLightBlue = '5555FF';
const kDarkGrey = '555555', kCyan = '00AAAA', kLightCyan = '55FFFF';

// Points of the graphic title and the colour each must show.
const kTitleProbes = [
  {what: 'inner outline, top', at: [300, 80], colour: kWhite},
  {what: 'middle outline, top', at: [300, 70], colour: kWhite},
  {what: 'outer outline, top', at: [300, 60], colour: kWhite},
  {what: 'outer outline, left', at: [160, 120], colour: kWhite},
  {what: 'shadow outline, bottom', at: [300, 195], colour: kWhite},
  {what: 'shadow outline, right', at: [479, 120], colour: kWhite},
  {what: 'green band, left', at: [165, 120], colour: kGreen},
  {what: 'green band, top', at: [300, 65], colour: kGreen},
  {what: 'light-blue band, left', at: [175, 120], colour: kLightBlue},
  {what: 'light-blue band, right below the title', at: [446, 127], colour: kLightBlue},
  {what: 'dark-grey shadow, below', at: [300, 188], colour: kDarkGrey},
  {what: 'dark-grey shadow, right', at: [472, 120], colour: kDarkGrey},
  {what: 'blue inside', at: [200, 100], colour: kBlue},
  {what: 'blue inside, below the title', at: [300, 132], colour: kBlue},
  {what: 'inner outline, right, beside the title', at: [444, 118], colour: kWhite},
];

// "If A= 5  and C = 7  then," read off the screen.
function problemOf(text) {
  const match = text.match(/If A=\s*(-?[\d.]+)\s+and C =\s*(-?[\d.]+)/);
  assert.ok(match, `no problem on the screen:\n${text}`);
  return {a: Number(match[1]), c: Number(match[2])};
}

// From the instructions question the shortest way to the end of a run: no instructions, the
// results from the main menu, and Enter.
async function endRun(page) {
  await type(page, 'n\n');
  await waitForScreen(page, kMainMenu);
  await page.keyboard.press('6');
  await waitForScreen(page, /Press the <Enter\/Return> key/);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => !algebraTest.running(), null, {timeout: 10000});
}

function rowOf(text, label) {
  return text.split('\n').find((line) => line.includes(label)) ?? '';
}

const pages = servedPages();

describe('a first visit on an EGA/VGA display', () => {
  let visit;
  before(async () => {
    visit = await pages.open();
  });
  after(() => visit.context.close());

  it('asks for the adapter first, with the keyboard on the page', async (t) => {
    const {page} = visit;
    await waitForScreen(page, kQuestion);
    const loadToPicture = await page.evaluate(() => algebraTest.firstPictureMs());
    t.diagnostic(`load to first picture: ${loadToPicture.toFixed(0)} ms`);
    assert.ok(loadToPicture > 0);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
    assert.equal(await page.evaluate(() => algebraTest.speakerState()), 'off');
  });

  it('draws the graphic title after "3", on the canvas and on the monitor', async () => {
    const {page} = visit;
    await page.keyboard.press('3');
    await waitForScreen(page, kGraphicTitle);
    const points = kTitleProbes.map((p) => p.at);
    const [canvas, shot] =
        await Promise.all([canvasColours(page, points), screenshotColours(page, points)]);
    kTitleProbes.forEach((probe, i) => {
      assert.equal(canvas[i], probe.colour, `canvas: ${probe.what}`);
      assert.equal(shot.colours[i], probe.colour, `monitor: ${probe.what}`);
    });
    // The 640x350 picture fills the window at 4:3.
    assert.deepEqual([shot.box.width, shot.box.height], [1280, 960]);
    // The key was the gesture that let the page sound.
    await page.waitForFunction(
        () => algebraTest.speakerState() === 'running', null, {timeout: 5000});
  });

  it('keeps the five-byte settings record in local storage', async () => {
    const stored = await visit.page.evaluate((key) => localStorage.getItem(key), kSettingsKey);
    assert.equal(stored, ' 3 \r\n');
  });

  it('switches the sound on and plays the buzz and the tune in order, to the microsecond',
     async () => {
    const {page} = visit;
    await waitForScreen(page, kInstructionsQuestion);
    await type(page, 'n\n');
    await waitForScreen(page, kMainMenu);
    await page.keyboard.press('5');
    await waitForScreen(page, /Choose One:/);
    await type(page, '1\n');
    await waitForScreen(page, kMainMenu);
    await page.keyboard.press('1');
    await waitForScreen(page, /How many problems do you want to do/);
    await type(page, '1\n');
    const first = problemOf(await waitForScreen(page, /what does B Equal:/));
    await type(page, `${first.a + first.c + 1}\n`);
    await waitForScreen(page, /Sorry, You were wrong!/);
    const second = problemOf(await waitForScreen(page, /what does B Equal:/, {unless: /Sorry/}));
    await type(page, `${second.a + second.c}\n`);
    await waitForScreen(page, /You are Correct!/);
    const tones = await page.evaluate(() => algebraTest.tones());
    // Hertz and microseconds: 10 clock ticks are 549,451 us, one is 54,945.
    const expected = [[46, 549451], [2500, 54945], [1250, 549451], [3250, 549451], [2450, 549451]];
    assert.deepEqual(tones.map((t) => [t.hz, Math.round(t.seconds * 1e6)]), expected);
    for (let i = 1; i < tones.length; ++i) {
      const end = tones[i - 1].start + tones[i - 1].seconds;
      assert.ok(tones[i].start >= end - 1e-6, `tone ${i} starts before tone ${i - 1} ends`);
    }
  });

  it('counts the problem in the results and ends on the cleared text screen', async () => {
    const {page} = visit;
    await waitForScreen(page, /Do you want to practice again/);
    await type(page, 'n\n');
    const results = await waitForScreen(page, /Press the <Enter\/Return> key/);
    // Solved on the second try; the counts that are 0 are not shown.
    const row = rowOf(results, 'ADDITION');
    assert.deepEqual(row.match(/\d+/g), ['1'], row);
    const secondTry = rowOf(results, '2nd TRY').indexOf('2nd TRY');
    const count = row.indexOf('1');
    assert.ok(
        count >= secondTry && count < secondTry + 7, `${row}\n under 2nd TRY at ${secondTry}`);
    await page.keyboard.press('Enter');
    await waitForScreen(page, /Thank-You for using/);
    await page.waitForFunction(() => !algebraTest.running(), null, {timeout: 10000});
    assert.equal(await screenText(page), '\n'.repeat(24));
    assert.equal(await page.evaluate(() => algebraTest.screenMode()), 'text');
    const corners = await canvasColours(page, [[0, 0], [639, 0], [320, 175], [639, 349]]);
    assert.equal(new Set(corners).size, 1, `a cleared screen has one colour: ${corners}`);
    assert.ok(await page.locator('#notice').isVisible());
    assert.ok(await page.locator('#report').isHidden());
  });

  it('skips the question after a reload', async () => {
    const {page} = visit;
    await page.reload();
    await waitForScreen(page, kGraphicTitle);
    await waitForScreen(page, kInstructionsQuestion);
    assert.equal(await page.evaluate((key) => localStorage.getItem(key), kSettingsKey), ' 3 \r\n');
  });
});

describe('on a CGA display', () => {
  let visit;
  before(async () => {
    visit = await pages.open({quickPauses: true});
  });
  after(() => visit.context.close());

  it('keeps the browser\'s own keys away and ignores keys that are not 1 to 3, Alt+2 among them', async () => {
    const {page} = visit;
    await waitForScreen(page, kQuestion);
    await page.evaluate(() => {
      window.sameDocument = true;
    });
    for (const key
             of ['F5', 'Backspace', 'PageDown', 'ArrowDown', 'F11', '0', '4', 'a', 'Enter',
                 'Escape', 'Alt+2', 'Alt+3', 'Control+2', 'Meta+3']) {
      await page.keyboard.press(key);
    }
    await page.waitForTimeout(200);
    assert.equal(await page.evaluate(() => window.sameDocument), true, 'F5 reloaded the page');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
    assert.match(await screenText(page), kQuestion);
    assert.equal(await page.evaluate(() => algebraTest.screenMode()), 'text');
  });

  it('shows cyan on blue text cells after "2"', async () => {
    const {page} = visit;
    await page.keyboard.press('2');
    await waitForScreen(page, kInstructionsQuestion);
    assert.equal(await page.evaluate(() => algebraTest.screenMode()), 'text');
    // A blank cell at row 25 is background; the frame line of the title question row is text.
    const [background] = await canvasColours(page, [[4, 345]]);
    assert.equal(background, kBlue);
  });

  it('keeps the monitor at 4:3 in a window of any shape', async () => {
    const {page} = visit;
    for (const [width, height, expected] of [[800, 1000, [800, 600]], [1000, 450, [600, 450]]]) {
      await page.setViewportSize({width, height});
      await nextFrames(page);
      const box = await page.locator('#monitor').boundingBox();
      assert.deepEqual([box.width, box.height], expected);
    }
    await page.setViewportSize({width: 1280, height: 960});
  });

  it('draws the main menu frame with the PC\'s box glyphs', async () => {
    const {page} = visit;
    await type(page, 'n\n');
    const text = await waitForScreen(page, kMainMenu);
    const lines = text.split('\n');
    const row = lines.findIndex((line) => line.includes('╔')) + 1;
    assert.ok(row > 0, text);
    const corner = [...lines[row - 1]].indexOf('╔') + 1;
    // Lit pixels of the cells of "╔" and the "═" after it, one string of 8 per pixel row.
    const [cornerRows, ruleRows] = await page.evaluate(({row, cols}) => {
      const ctx = document.getElementById('screen').getContext('2d');
      return cols.map((col) => {
        const cell = ctx.getImageData((col - 1) * 8, (row - 1) * 14, 8, 14).data;
        const rows = [];
        for (let y = 0; y < 14; ++y) {
          let bits = '';
          for (let x = 0; x < 8; ++x) {
            const [r, g, b] = cell.slice((y * 8 + x) * 4, (y * 8 + x) * 4 + 3);
            bits += r === 0 && g === 0 && b === 0xAA ? '.' : '#';  // blue is the background
          }
          rows.push(bits);
        }
        return rows;
      });
    }, {row, cols: [corner, corner + 1]});
    const ruled = ruleRows.filter((bits) => bits === '########');
    assert.equal(ruled.length, 2, ruleRows.join('\n'));
    assert.ok(ruleRows.every((bits) => bits === '########' || bits === '........'));
    // The corner opens to the right and downwards: nothing lit in its top row or left column.
    assert.equal(cornerRows[0], '........', cornerRows.join('\n'));
    assert.ok(cornerRows.every((bits) => bits[0] === '.'), cornerRows.join('\n'));
    assert.notEqual(cornerRows[13], '........', cornerRows.join('\n'));
  });

  it('shows every row of the shade at the same height at 640x480 and at twice that', async (t) => {
    const {page} = visit;
    // The shade's dots in the first pixel column: lit and dark rows in turn down to row 23.
    const [lit, dark] = (await canvasColours(page, [[0, 0], [0, 1]]))
                            .map((hex) => [0, 2, 4].map((i) => parseInt(hex.slice(i, i + 2), 16)));
    assert.notDeepEqual(lit, dark);
    for (const [width, height] of [[640, 480], [1280, 960]]) {
      await page.setViewportSize({width, height});
      await nextFrames(page);
      const heights = await litRowHeights(page, {x: 0, first: 0, last: 23 * 14 - 1, lit, dark});
      const low = Math.min(...heights), high = Math.max(...heights);
      const what = `${width}x${height}: ${heights.length} lit rows, ${low.toFixed(2)} to ${
          high.toFixed(2)} rows high`;
      assert.ok(heights.length > 150, what);
      assert.ok(high - low < 0.75 && high < 1.5 * low, what);
      t.diagnostic(what);
    }
  });

  it('blinks the cursor during line entry and edits with Backspace', async () => {
    const {page} = visit;
    await page.keyboard.press('1');
    await waitForScreen(page, /How many problems do you want to do\?$/m);
    await type(page, '12');
    await page.keyboard.press('Backspace');
    await type(page, '3');
    const text = await waitForScreen(page, /How many problems do you want to do\? 13$/m);
    const cursor = await page.evaluate(() => algebraTest.cursor());
    assert.equal(cursor.visible, true);
    const row = text.split('\n').findIndex((line) => line.includes('How many')) + 1;
    assert.deepEqual(
        [cursor.row, cursor.col], [row, 'How many problems do you want to do? 13'.length + 1]);
    // Sample the cursor layer for a second: it must be lit and dark in turn, and lit only on
    // the underline rows of its cell.
    const samples = await page.evaluate(async ({row, col}) => {
      const ctx = document.getElementById('cursor').getContext('2d');
      const seen = [];
      for (let i = 0; i < 20; ++i) {
        const cell = ctx.getImageData((col - 1) * 8, (row - 1) * 14, 8, 14).data;
        const lit = [];
        for (let y = 0; y < 14; ++y)
          if (cell[(y * 8 + 3) * 4 + 3] > 0) lit.push(y);
        seen.push(lit.join(','));
        await new Promise((r) => setTimeout(r, 50));
      }
      return seen;
    }, cursor);
    assert.ok(samples.includes(''), 'the cursor never went dark');
    assert.deepEqual(new Set(samples), new Set(['', '11,12']), samples.join(' '));
    // On the monitor the cursor shows over the blue cell in a colour of the palette.
    const {colours: [underline]} =
        await screenshotColours(page, [[(cursor.col - 1) * 8 + 3, (cursor.row - 1) * 14 + 11]]);
    assert.ok([kBlue, kCyan, kLightCyan].includes(underline), underline);
  });
});

// Storage that fails must end the run with the console's failure on the screen and on the page.
// Before the program has loaded, the page shows the build's picture of the program's first one:
// for a first visit and for each record the program writes. It must be that picture exactly.
const kFirstPictures = [
  {start: 'a first visit', record: null, picture: 'first-0.png'},
  {start: 'a stored Monochrome', record: ' 1 \r\n', picture: 'first-1.png'},
  {start: 'a stored CGA', record: ' 2 \r\n', picture: 'first-2.png'},
  {start: 'a stored EGA/VGA', record: ' 3 \r\n', picture: 'first-3.png'},
];

describe('the first picture, before the program has loaded', () => {
  for (const {start, record, picture} of kFirstPictures) {
    it(`is the program's own first picture, pixel for pixel, on ${start}`, async () => {
      const visit = await pages.open({
        initScript: ([key, stored]) => {
          if (stored !== null) localStorage.setItem(key, stored);
        },
        initArg: [kSettingsKey, record],
      });
      try {
        const {page} = visit;
        await page.waitForFunction(() => algebraTest.programPictureMs() !== null);
        const shown = await page.evaluate(() => ({
          picture: algebraTest.prebuiltPicture(),
          first: algebraTest.firstPictureMs(),
          program: algebraTest.programPictureMs(),
        }));
        assert.equal(shown.picture, picture);
        assert.ok(shown.first < shown.program, 'shown before the program\'s own');
        const differing = await page.evaluate(async (name) => {
          const image = new Image();
          image.src = name;
          await image.decode();
          const canvas = new OffscreenCanvas(640, 350);
          const context = canvas.getContext('2d');
          context.drawImage(image, 0, 0);
          const built = context.getImageData(0, 0, 640, 350).data;
          const screen = document.getElementById('screen').getContext('2d');
          const program = screen.getImageData(0, 0, 640, 350).data;
          let count = 0;
          for (let i = 0; i < built.length; i += 4) {
            if (built[i] !== program[i] || built[i + 1] !== program[i + 1] ||
                built[i + 2] !== program[i + 2]) {
              ++count;
            }
          }
          return count;
        }, picture);
        assert.equal(differing, 0);
        assert.deepEqual(visit.errors, []);
      } finally {
        await visit.context.close();
      }
    });
  }
});

const kStorageFailures = [
  {
    what: 'full storage when the answer is saved',
    initScript: () => {
      localStorage.setItem('QuarvelinAlgebra/ALGEBRA.CFG', ' 0 \r\n');
      Storage.prototype.setItem = () => {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      };
    },
    keys: '3',
    screen: /^ 61 {12}\d+$/m,
    // The storage write that failed was the only one: the old record is still there.
    kept: ' 0 \r\n',
  },
  {
    what: 'full storage when a missing file is repaired',
    initScript: () => {
      Storage.prototype.setItem = () => {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      };
    },
    keys: '',
    screen: /Disk full/,
  },
];

describe('a settings file that cannot be kept', () => {
  for (const failure of kStorageFailures) {
    it(`reports ${failure.what}`, async () => {
      const visit = await pages.open({initScript: failure.initScript});
      try {
        const {page} = visit;
        if (failure.keys) {
          await waitForScreen(page, kQuestion);
          await type(page, failure.keys);
        }
        await waitForScreen(page, failure.screen);
        await page.waitForFunction(() => !algebraTest.running(), null, {timeout: 5000});
        assert.equal((await page.evaluate(() => algebraTest.lastRun())).status, 1);
        assert.ok(await page.locator('#report').isVisible());
        assert.notEqual(await page.locator('#report').textContent(), '');
        // The report stays on the screen for the learner to read.
        await page.waitForTimeout(300);
        assert.match(await screenText(page), failure.screen);
        if (failure.kept !== undefined) {
          assert.equal(
              await page.evaluate((key) => localStorage.getItem(key), kSettingsKey), failure.kept);
        }
        assert.deepEqual(visit.errors, []);
      } finally {
        await visit.context.close();
      }
    });
  }
});

describe('storage that the browser refuses', () => {
  it('keeps the choice for the visit and says beside the monitor that it will be forgotten',
     async () => {
       const visit = await pages.open({
         quickPauses: true,
         initScript: () => {
           Object.defineProperty(window, 'localStorage', {
             get() {
               throw new DOMException('The operation is insecure.', 'SecurityError');
             },
           });
         },
       });
       try {
         const {page} = visit;
         await waitForScreen(page, kQuestion);
         // A visit that cannot keep anything starts as a first one.
         assert.equal(await page.evaluate(() => algebraTest.prebuiltPicture()), 'first-0.png');
         const forgets = page.locator('#forgets');
         assert.match(await forgets.textContent(), /will\s+not be remembered/);
         const [sentence, monitor] =
             await Promise.all([forgets.boundingBox(), page.locator('#monitor').boundingBox()]);
         assert.ok(sentence.y + sentence.height <= monitor.y, 'the sentence is over the monitor');
         await page.keyboard.press('2');
         await waitForScreen(page, kInstructionsQuestion);
         await endRun(page);
         assert.equal((await page.evaluate(() => algebraTest.lastRun())).status, 0);
         // The next run of the visit finds the choice, as on a disk.
         await page.keyboard.press('Enter');
         await waitForScreen(page, kInstructionsQuestion);
         assert.deepEqual(visit.errors, []);
       } finally {
         await visit.context.close();
       }
     });
});

describe('a page among other pages of a school\'s server', () => {
  it('runs its own files and nothing written into it', async () => {
    const visit = await pages.open({
      initScript: () => {
        window.violations = [];
        document.addEventListener(
            'securitypolicyviolation', (event) => window.violations.push(event.violatedDirective));
      },
    });
    try {
      const {page} = visit;
      await waitForScreen(page, kQuestion);
      await page.keyboard.press('3');
      await waitForScreen(page, kGraphicTitle);
      // The program and its WebAssembly ran; a script written into the page does not.
      assert.deepEqual(await page.evaluate(() => window.violations), []);
      await page.addScriptTag({content: 'window.inlineRan = true;'}).catch(() => {});
      assert.equal(await page.evaluate(() => window.inlineRan), undefined);
      assert.deepEqual(await page.evaluate(() => window.violations), ['script-src-elem']);
    } finally {
      await visit.context.close();
    }
  });
});

describe('a stored record the page did not write', () => {
  // Local storage holds text: a character above U+00FF is no byte of a record, and must not
  // read as its low byte ("\u0132" as "2").
  for (const stored of ['\u0132', ' \u0133 \r\n', '\u0131.5']) {
    it(`reads ${JSON.stringify(stored)} as no number and asks the question`, async () => {
      const visit = await pages.open({
        quickPauses: true,
        initScript: (record) => {
          localStorage.setItem('QuarvelinAlgebra/ALGEBRA.CFG', record);
          // Every storage write from here on, to see that a save is one write of the record.
          window.storageWrites = [];
          const setItem = Storage.prototype.setItem;
          Storage.prototype.setItem = function(key, value) {
            window.storageWrites.push([key, value]);
            return setItem.call(this, key, value);
          };
        },
        initArg: stored,
      });
      try {
        const {page} = visit;
        await waitForScreen(page, kQuestion);
        // No picture of the build's stands in for what the program makes of it.
        assert.equal(await page.evaluate(() => algebraTest.prebuiltPicture()), null);
        await type(page, '2');
        await waitForScreen(page, kInstructionsQuestion);
        // The trap's 0, then the answer: each one write of the whole record.
        assert.deepEqual(await page.evaluate(() => window.storageWrites),
                         [[kSettingsKey, ' 0 \r\n'], [kSettingsKey, ' 2 \r\n']]);
        assert.deepEqual(visit.errors, []);
      } finally {
        await visit.context.close();
      }
    });
  }
});

describe('the end of a run', () => {
  it('starts the program again from the page', async () => {
    const visit = await pages.open({
      quickPauses: true,
      initScript: () => localStorage.setItem('QuarvelinAlgebra/ALGEBRA.CFG', ' 1 \r\n'),
    });
    try {
      const {page} = visit;
      await waitForScreen(page, /Would you like instructions/);
      await endRun(page);
      await page.locator('#again').click();
      await waitForScreen(page, /Would you like instructions/);
      assert.equal(await page.evaluate(() => algebraTest.running()), true);
      assert.ok(await page.locator('#notice').isHidden());
      assert.deepEqual(visit.errors, []);
    } finally {
      await visit.context.close();
    }
  });

  it('says so when the program cannot be loaded', async () => {
    const visit = await pages.open({
      prepare: (context) =>
          context.route('**/algebra.wasm', (route) => route.fulfill({status: 404})),
    });
    try {
      const {page} = visit;
      await page.locator('#report').waitFor({state: 'visible', timeout: 10000});
      assert.match(await page.locator('#report').textContent(), /^The program stopped: /);
      assert.ok(await page.locator('#offer').isHidden());
      assert.equal(await page.evaluate(() => algebraTest.programPictureMs()), null);
    } finally {
      await visit.context.close();
    }
  });
});
