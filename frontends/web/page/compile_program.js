'use strict';
// The program's WebAssembly, which the page has fetched while it was read, handed to the
// compiler once the first picture is up (before that it would hold the picture up), to compile
// beside the page's script. `compiledProgram` is null for a page opened from a file, which
// cannot fetch it. A server that does not call the WebAssembly application/wasm still gets it
// compiled, from its bytes.

algebraPage.compileProgram = () => {
  if (location.protocol === 'file:') {
    algebraPage.compiledProgram = null;
    return;
  }
  const compiled = fetch('algebra.wasm', {credentials: 'same-origin'}).then((response) => {
    if (!response.ok) throw new Error(`algebra.wasm could not be fetched (${response.status})`);
    return WebAssembly.compileStreaming(response.clone())
        .catch(() => response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes)));
  });
  // A failure is reported once the page's script has come (program.js).
  compiled.catch(() => {});
  algebraPage.compiledProgram = compiled;
};
