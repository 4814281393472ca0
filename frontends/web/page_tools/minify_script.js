// Writes one of the page's scripts smaller for every visitor to load: local names shortened,
// spaces and comments gone but for the browser's own ("//#"). Debian's terser does the work.
//   node minify_script.js OUT IN      (OUT may be IN)
'use strict';
const fs = require('fs');
const {minify} = require('terser');

async function main(target, source) {
  const text = fs.readFileSync(source, 'utf8');
  const result = await minify(text, {compress: true, mangle: true, format: {comments: /^#/}});
  fs.writeFileSync(`${target}.new`, `${result.code}\n`);
  fs.renameSync(`${target}.new`, target);
}

main(...process.argv.slice(2)).catch((error) => {
  console.error(`minify_script.js: ${error.message ?? error}`);
  process.exitCode = 1;
});
