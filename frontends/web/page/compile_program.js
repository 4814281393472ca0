'use strict';
// The program's WebAssembly, which the page has fetched while it was read, compiled once the
// first picture is up, beside the page's script; null for a page opened from a file, which
// cannot fetch it. A server that does not call the WebAssembly application/wasm still gets it
// compiled, from its bytes.

algebraPage.compiledProgram = location.protocol === 'file:' ? null : (() => {
  const compiled = fetch('algebra.wasm', {credentials: 'same-origin'}).then((response) => {
    if (!response.ok) throw new Error(`algebra.wasm could not be fetched (${response.status})`);
    return WebAssembly.compileStreaming(response.clone())
        .catch(() => response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes)));
  });
  // A failure is reported once the page's script has come (program.js).
  compiled.catch(() => {});
  return compiled;
})();
