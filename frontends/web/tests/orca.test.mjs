// The page heard through a real screen reader, as a blind learner hears it: Orca reading
// Chromium, keys typed through the X server. A whole run on the graphics screen: the adapter
// question, the instructions, the main menu, a subtraction of two problems (the first right, the
// second wrong three times), no more practice, the results walked cell by cell, the farewell.
// Skipped where Orca, speech-dispatcher, Xvfb or xdotool is not installed.
import assert from 'node:assert/strict';
import {after, before, describe, it} from 'node:test';

import {hasOrca, startHearing, waitUntil} from './heard_with_orca.mjs';

const skip = hasOrca() ? false : 'needs orca, speech-dispatcher, Xvfb, xdotool and dbus-run-session';

describe('the page through Orca', {skip, timeout: 600000}, () => {
  let h;
  // Every text the voice was given, from the first, and the place up to which a test has read.
  let read = 0;
  const texts = () => h.speech.heard().map((s) => s.text);
  // Whether the voice has said the last text it was given to its end (a text cut by the next
  // one never ends).
  const done = () => h.speech.heard().at(-1)?.ended;
  // Waits until the voice has been given a text matching `pattern` and has said all it was
  // given; returns what it was given since the last call.
  async function quietAfter(pattern) {
    await waitUntil(() => done() && h.speech.heard().slice(read).some((s) => pattern.test(s.text)),
                    () => `${pattern} heard; heard ${JSON.stringify(texts().slice(read))}`, 60000);
    // Nothing more on its way.
    for (let n = h.speech.heard().length; ; n = h.speech.heard().length) {
      await new Promise((resolve) => setTimeout(resolve, 600));
      if (h.speech.heard().length === n && done()) break;
    }
    const said = texts().slice(read);
    read += said.length;
    return said;
  }
  const heardLog = [];
  // What was said apart from the keys Orca echoes, matched in order.
  function expectHeard(said, patterns) {
    const words = said.filter((s) => !/^\S+ $/.test(s));
    assert.ok(words.length === patterns.length && patterns.every((p, i) => p.test(words[i])),
              `heard ${JSON.stringify(words)}, expected ${patterns.join(', ')}`);
  }
  async function step(what, keys, pattern) {
    await keys();
    const said = await quietAfter(pattern);
    heardLog.push({what, said});
    return said;
  }

  before(async () => {
    h = await startHearing({orcaDebug: Boolean(process.env.ORCA_DEBUG)});
  });
  after(async () => {
    for (const {what, said} of heardLog) console.log(`${what}: ${JSON.stringify(said)}`);
    await h?.stop();
  });

  it('says the adapter question once at load, with the keys that answer it', async () => {
    const said = await quietAfter(/Choose the type of adapter/);
    heardLog.push({what: 'load', said});
    const question = said.filter((s) => /Choose the type of adapter/.test(s));
    assert.equal(question.length, 1, JSON.stringify(said));
    assert.match(question[0], /^Quarvelin Algebra screen\. It takes the keyboard: .*Choose the type of adapter you are using\. 1\.\) Monochrome\. 2\.\) CGA\. 3\.\) EGA.VGA\. Please press the corresponding key for your setup\. \(press 1 to 3\)$/);
  });

  it('hands the learner\'s keys to the program with no screen-reader command', async () => {
    const said = await step('3 (EGA/VGA)', () => h.key('3'), /Would you like Instructions/);
    assert.ok(!said.some((s) => /heading/i.test(s)), JSON.stringify(said));
    assert.match(await h.screenText(), /Would you like Instructions/);
  });

  it('gives the keys to the program again when Shift+Tab comes back to the monitor', async () => {
    await step('Tab', () => h.key('Tab'), /Keypad/);
    const back = await step('Shift+Tab', () => h.key('shift+Tab'), /Quarvelin Algebra screen/);
    assert.ok(back.some((s) => /takes the keyboard/.test(s)), JSON.stringify(back));
  });

  it('reads the instructions, the main menu and the subtraction, in the order of the screen', async () => {
    await step('y Enter', () => h.type('y\n'), /PRESS THE ENTER KEY/);
    const menu = await step('Enter', () => h.key('Return'), /press 1 to 6/);
    assert.ok(menu.some((s) => /Quarveline Algebra\. 1 Addition\. 2 Subtraction\. 3 Multiplication\. 4 Division\. 5 Toggle Sound\. 6 End Program\. \(press 1 to 6\)/.test(s)), JSON.stringify(menu));
    await step('2 (subtraction)', () => h.key('2'), /How many problems/);
    const problem = await step('2 Enter (two problems)', () => h.type('2\n'), /what does B Equal/);
    // "=" and "#" in words, whatever the reader's punctuation level.
    assert.ok(problem.some((s) => /^PROBLEM number 1\. Quarvelin Algebra\s+-?\s*Subtraction\. IF A equals \d+ and C equals (minus )?\d+ then\. what does B Equal: \(a number, then Enter\)$/.test(s)), JSON.stringify(problem));
  });

  it('says the message after each answer, each try again, and the right value', async () => {
    const [, a, c] = (await h.screenText()).match(/IF A=\s*(-?\d+)\s+and C =\s*(-?\d+)/);
    const problem2 = /^PROBLEM number 2\. .* then\. what does B Equal: \(a number, then Enter\)$/;
    const right = await step('the right answer', () => h.type(`${Number(a) - Number(c)}\n`), problem2);
    expectHeard(right, [/^You are Correct!$/, problem2]);
    // 0 is never right: the answer is 10 to 16. Each try is said again in full.
    for (let t = 1; t <= 2; ++t) {
      const said = await step(`wrong answer ${t}`, () => h.type('0\n'), problem2);
      expectHeard(said, [/^Sorry, You were wrong!$/, problem2]);
    }
    const missed = await step('wrong answer 3', () => h.type('0\n'), /practice again/);
    expectHeard(missed, [/^The Correct Answer is: (minus )?\d+$/,
                         /^Do you want to practice again\. \(Y or N, then Enter\)$/]);
  });

  it('reads the results row by row, and every cell with its column header', async () => {
    const said = await step('n Enter (no more practice)', () => h.type('n\n'), /Press the\s+<?Enter/);
    assert.ok(said.some((s) => /RESULTS\. ADDITION: 1st TRY 0, 2nd TRY 0, 3rd TRY 0, WRONG ANSWERS 0\. SUBTRACTION: 1st TRY 1, 2nd TRY 0, 3rd TRY 0, WRONG ANSWERS 1\./.test(s)), JSON.stringify(said));
    // Browse mode (Orca+A), the next table (T), then right along the subtraction row.
    await step('Orca+A (browse mode)', () => h.key('Insert+a'), /Browse mode/);
    await step('T (next table)', () => h.key('t'), /table/i);
    const walk = async (keys, last) => (await step(keys, () => h.key(keys), last))
        .filter((s) => !/^(left )?(alt|shift) $/.test(s));
    await walk('alt+shift+Down', /Row 2, column 1/);
    assert.deepEqual(await walk('alt+shift+Down', /Row 3, column 1/), ['SUBTRACTION', 'row header.', 'Row 3, column 1.']);
    // Every count with its column's header, the first one included.
    const counts = [];
    for (const column of [2, 3, 4, 5]) {
      counts.push(await walk('alt+shift+Right', new RegExp(`Row 3, column ${column}`)));
    }
    assert.deepEqual(counts.map((said) => said.filter((s) => !/^Row /.test(s))), [
      ['1.', '1st TRY.'], ['2nd TRY', '0.'], ['3rd TRY', '0.'], ['WRONG ANSWERS', '1.'],
    ]);
  });

  it('ends with the farewell', async () => {
    await step('Orca+A (focus mode)', () => h.key('Insert+a'), /Focus mode/);
    await step('Enter', () => h.key('Return'), /Thank-You for using|Thank You for using/);
  });
});
