// The page's scripts against the list of their load order (page/load_order.json), from which
// the build writes the page's script files: a script missing from the list would be left out of
// the page, one listed twice would run twice.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {pageDir} from './harness.mjs';

const pageSources = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../page');
const {about, ...files} =
    JSON.parse(fs.readFileSync(path.join(pageSources, 'load_order.json'), 'utf8'));
// The worker is a file of its own, and the first pictures' script is written by the build.
const kWorker = 'service_worker.js';
const kBuilt = 'first_pictures.js';

test('every file of the page starts with the line that has the browser compile it whole', () => {
  assert.ok(about.length > 0);
  for (const [name, scripts] of Object.entries(files)) {
    assert.equal(scripts[0], 'compile_all.js', name);
  }
});

test('every script of the page runs once, in one file of the page', () => {
  const listed = Object.values(files).flatMap((scripts) => scripts.slice(1));
  const sources = fs.readdirSync(pageSources)
                      .filter((name) => name.endsWith('.js') && name !== kWorker &&
                                        name !== 'compile_all.js');
  assert.deepEqual([...listed].sort(), [...sources, kBuilt].sort());
});

test('the built page holds each file of the list', () => {
  for (const name of Object.keys(files)) {
    assert.ok(fs.statSync(path.join(pageDir, name)).size > 0, name);
  }
});
