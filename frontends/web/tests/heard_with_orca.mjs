// The page heard as a blind learner hears it: Orca, the screen reader, reading Chromium (not
// headless, its accessibility on) on a private X display, in a private D-Bus session with the
// accessibility bus, speaking through a private speech-dispatcher whose one voice writes down
// each text it is given and takes as long to say it as espeak-ng would. Keys come through the X
// server, as a keyboard's do, so Orca sees every key before the page does.
import {execFileSync, spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {chromium} from 'playwright-core';

import {chromiumPath, pageDir, startServer} from './harness.mjs';

// espeak-ng's usual rate, 175 words a minute, in characters a second.
const kCharactersASecond = 16;
const kBegun = 'B ';
const kEnded = 'E';

export function hasOrca() {
  for (const tool of ['orca', 'speech-dispatcher', 'Xvfb', 'xdotool', 'dbus-run-session']) {
    try {
      execFileSync('sh', ['-c', `command -v ${tool}`], {stdio: 'ignore'});
    } catch {
      return false;
    }
  }
  return fs.existsSync('/usr/libexec/at-spi-bus-launcher');
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export async function waitUntil(condition, what, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await condition();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${typeof what === 'function' ? what() : what}`);
    await sleep(50);
  }
}

// Every process started here, ended by its own id when the run is over.
class Processes {
  constructor() {
    this.started = [];
  }
  spawn(command, args, options = {}) {
    const child = spawn(command, args, {stdio: 'ignore', detached: true, ...options});
    this.started.push(child);
    return child;
  }
  stopAll() {
    for (const child of this.started.reverse()) {
      if (child.exitCode === null && child.signalCode === null) {
        try {
          process.kill(-child.pid, 'SIGKILL');
        } catch {
          // Already gone.
        }
      }
    }
  }
}

function readLine(stream) {
  return new Promise((resolve, reject) => {
    let seen = '';
    stream.on('data', (chunk) => {
      seen += chunk;
      const end = seen.indexOf('\n');
      if (end >= 0) resolve(seen.slice(0, end).trim());
    });
    stream.on('end', () => reject(new Error(`ended before a line: ${seen}`)));
  });
}

// speech-dispatcher of the run's own: Debian's text processing, a voice that records.
function speechServer(work, processes, env) {
  const dir = path.join(work, 'speechd');
  const conf = path.join(dir, 'conf');
  fs.mkdirSync(path.join(conf, 'modules'), {recursive: true});
  fs.mkdirSync(path.join(dir, 'home'), {recursive: true});
  fs.mkdirSync(path.join(dir, 'log'), {recursive: true});
  const heardFile = path.join(dir, 'heard');
  const say = path.join(dir, 'say.sh');
  fs.writeFileSync(say, `#!/bin/sh
printf '${kBegun}%s\\036' "$1" >> '${heardFile}'
n=$(printf %s "$1" | wc -m)
sleep $(awk -v n="$n" 'BEGIN { printf "%.2f", 0.15 + n / ${kCharactersASecond} }')
printf '${kEnded}\\036' >> '${heardFile}'
`, {mode: 0o755});
  fs.writeFileSync(path.join(conf, 'modules', 'recorder.conf'),
                   `GenericExecuteSynth "${say} \\'$DATA\\'"\n` +
                       'GenericDelimiters "\x1f"\nGenericMaxChunkLength 100000\n' +
                       'AddVoice "en" "MALE1" "en"\nGenericLanguage "en" "en" "utf-8"\n');
  let main = `LogLevel 3\nLogDir "${dir}/log"\nDefaultModule recorder\n` +
      'AddModule "recorder" "sd_generic" "recorder.conf"\n' +
      'DefaultLanguage "en"\nAudioOutputMethod "libao"\nSymbolsPreproc "char"\n';
  for (const dic of ['gender-neutral', 'font-variants', 'symbols', 'emojis', 'orca', 'orca-chars']) {
    main += `SymbolsPreprocFile "${dic}.dic"\n`;
  }
  fs.writeFileSync(path.join(conf, 'speechd.conf'), main);
  fs.writeFileSync(path.join(dir, 'home', '.libao'), 'default_driver=null\n');
  const socket = path.join(dir, 'speechd.sock');
  processes.spawn('speech-dispatcher',
                  ['-s', '-t', '0', '-c', 'unix_socket', '-S', socket, '-C', conf, '-P',
                   path.join(dir, 'pid')],
                  {env: {...env, HOME: path.join(dir, 'home'), XDG_RUNTIME_DIR: dir,
                         XDG_CONFIG_HOME: path.join(dir, 'home')}});
  return {
    socket,
    address: `unix_socket:${socket}`,
    // [text, ended] for each text the voice was given, in order.
    heard() {
      let records;
      try {
        records = fs.readFileSync(heardFile, 'utf8').split('\x1e');
      } catch {
        return [];
      }
      const said = [];
      for (const record of records) {
        if (record.startsWith(kBegun)) said.push({text: record.slice(kBegun.length), ended: false});
        else if (record === kEnded && said.length) said[said.length - 1].ended = true;
      }
      return said;
    },
  };
}

// Starts the whole desktop and the page; returns what a test drives and reads.
export async function startHearing({width = 1280, height = 960, orcaDebug = false, dir = pageDir, query = '?test'} = {}) {
  const processes = new Processes();
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'page-heard-'));
  let server = null;
  try {
    // The D-Bus session: it lasts as long as the command it runs.
    const bus = processes.spawn(
        'dbus-run-session', ['--', 'sh', '-c', 'echo "$DBUS_SESSION_BUS_ADDRESS"; exec sleep 100000'],
        {stdio: ['ignore', 'pipe', 'ignore']});
    const busAddress = await readLine(bus.stdout);
    const xvfb = processes.spawn(
        'Xvfb', ['-displayfd', '3', '-screen', '0', `${width}x${height}x24`, '-nolisten', 'tcp', '-noreset'],
        {stdio: ['ignore', 'ignore', 'ignore', 'pipe']});
    const display = `:${await readLine(xvfb.stdio[3])}`;
    const home = path.join(work, 'home');
    fs.mkdirSync(home);
    const env = {
      ...process.env,
      DBUS_SESSION_BUS_ADDRESS: busAddress,
      DISPLAY: display,
      HOME: home,
      XDG_CONFIG_HOME: path.join(home, '.config'),
      XDG_DATA_HOME: path.join(home, '.local/share'),
      XDG_CACHE_HOME: path.join(home, '.cache'),
      XDG_RUNTIME_DIR: work,
      GTK_A11Y: 'atspi',
      NO_AT_BRIDGE: '0',
      ACCESSIBILITY_ENABLED: '1',
    };
    delete env.WAYLAND_DISPLAY;
    processes.spawn('/usr/libexec/at-spi-bus-launcher', ['--launch-immediately'], {env});
    await waitUntil(() => {
      try {
        execFileSync('dbus-send', ['--session', '--print-reply', '--dest=org.a11y.Bus', '/org/a11y/bus',
                                   'org.a11y.Bus.GetAddress'], {env, stdio: 'ignore', timeout: 5000});
        return true;
      } catch {
        return false;
      }
    }, 'the accessibility bus');
    const speech = speechServer(work, processes, env);
    await waitUntil(() => fs.existsSync(speech.socket), 'speech-dispatcher');
    env.SPEECHD_ADDRESS = speech.address;

    server = await startServer(dir);
    const profile = path.join(work, 'chromium');
    const args = [
      '--force-renderer-accessibility', '--no-first-run', '--no-default-browser-check',
      '--disable-gpu', '--disable-quic', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--password-store=basic', `--user-data-dir=${profile}`, '--remote-debugging-port=0',
      '--window-position=0,0', `--window-size=${width},${height}`, '--start-maximized',
    ];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');

    const orcaPrefs = path.join(work, 'orca');
    fs.mkdirSync(orcaPrefs);
    const orcaArgs = [`--user-prefs=${orcaPrefs}`];
    if (orcaDebug) orcaArgs.push('--debug', `--debug-file=${path.join(work, 'orca-debug.txt')}`);
    // Never --replace, which ends every Orca of the user, other runs' included.
    processes.spawn('orca', orcaArgs, {env});
    // Orca has started once it has said so.
    await waitUntil(() => speech.heard().length > 0, 'Orca to speak', 30000);

    processes.spawn(chromiumPath(), [...args, `${server.url}${query}`], {env});
    const portFile = path.join(profile, 'DevToolsActivePort');
    const port = await waitUntil(() => fs.existsSync(portFile) && fs.readFileSync(portFile, 'utf8').split('\n')[0],
                                 'Chromium');
    const browser = await chromium.connectOverCDP(`http://127.0.0.1:${port}`);
    const page = await waitUntil(() => browser.contexts()[0]?.pages()[0], 'the page');
    const xdotool = (...xargs) => execFileSync('xdotool', xargs, {env, encoding: 'utf8'});
    return {
      work,
      page,
      speech,
      env,
      // A key through the X server: xdotool's names (3, Return, Tab, shift+Tab, alt+shift+Right).
      key: (...names) => xdotool('key', '--delay', '120', ...names),
      type: (text) => xdotool('type', '--delay', '120', text),
      screenText: () => page.evaluate(() => algebraTest.screenText()),
      async stop() {
        await browser.close().catch(() => {});
        processes.stopAll();
        server.stop();
        // Orca's log stays for a look when it was asked for.
        if (!orcaDebug) fs.rmSync(work, {recursive: true, force: true});
      },
    };
  } catch (error) {
    processes.stopAll();
    server?.stop();
    console.error(`what the run left is in ${work}`);
    throw error;
  }
}
