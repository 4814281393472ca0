// How soon the page shows its first picture: from navigation start to the first picture on the
// canvas (the build's picture of the program's first one) and to the program's own, for a first
// visit (the adapter question) and a visit with the choice stored (the title), unthrottled and
// with Chromium's CPU slowed down. Not a test: a measure.
//   node first_picture.mjs [RUNS] [DIR ...]
// RUNS loads of each kind (15 when not given), of each folder in turn (build-web/page when none
// is given), so that folders compared share the machine's ups and downs. RATES=1,4 sets the CPU
// slow-downs, VISITS=first,stored the kinds of visit.
import {launchBrowser, pageDir, startServer} from './harness.mjs';

const runs = Number(process.argv[2] ?? 15);
const dirs = process.argv.length > 3 ? process.argv.slice(3) : [pageDir];
const rates = (process.env.RATES ?? '1,4').split(',').map(Number);
const visits = (process.env.VISITS ?? 'first,stored').split(',');

const servers = await Promise.all(dirs.map((dir) => startServer(dir)));
const browser = await launchBrowser();

const shown = () => window.algebraTest && algebraTest.firstPictureMs() !== null;

async function load(url, rate, stored) {
  const context = await browser.newContext({viewport: {width: 1280, height: 960}});
  try {
    const page = await context.newPage();
    if (stored) {
      // The first visit stores EGA/VGA; the measured one is the next visit.
      await page.goto(`${url}?test`);
      await page.waitForFunction(shown);
      await page.keyboard.press('3');
      await page.waitForFunction(() => !/Choose the type of adapter/.test(algebraTest.screenText()));
      await page.waitForTimeout(200);
    }
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', {rate});
    await page.goto(`${url}?test`, {waitUntil: 'commit'});
    // Nothing of the measure runs in the page while it loads: one look once it has loaded.
    await page.waitForTimeout(400 * rate);
    await page.waitForFunction(shown, null, {timeout: 20000});
    // A build with no picture before the program's shows the program's first.
    const both = () => [
      algebraTest.firstPictureMs(),
      (algebraTest.programPictureMs ?? algebraTest.firstPictureMs)(),
    ];
    await page.waitForFunction(
        () => (algebraTest.programPictureMs ?? algebraTest.firstPictureMs)() !== null, null,
        {timeout: 20000});
    return await page.evaluate(both);
  } finally {
    await context.close();
  }
}

const times = new Map();
for (let run = 0; run < runs; ++run) {
  for (const rate of rates) {
    for (const visit of visits) {
      for (const [i, server] of servers.entries()) {
        const key = `${dirs[i]}  ${visit} visit, CPU ${rate}x`;
        times.set(key, [...(times.get(key) ?? []), await load(server.url, rate, visit === 'stored')]);
      }
    }
  }
}
await browser.close();
for (const server of servers) server.stop();

const median = (ms) => {
  const sorted = [...ms].sort((a, b) => a - b);
  const half = sorted.length / 2;
  return sorted.length % 2 ? sorted[(sorted.length - 1) / 2] : (sorted[half - 1] + sorted[half]) / 2;
};
const figure = (ms) => `median ${median(ms).toFixed(0)} ms (${Math.min(...ms).toFixed(0)}-${Math.max(...ms).toFixed(0)})`;
for (const [key, pairs] of times) {
  console.log(`${key}: first picture ${figure(pairs.map(([first]) => first))}, ` +
              `the program's ${figure(pairs.map(([, program]) => program))}`);
}
