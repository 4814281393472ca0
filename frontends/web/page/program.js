'use strict';
// Fetching the program as soon as the page's script runs: its WebAssembly downloads and
// compiles while the rest of the page's script sets up the page. first.js adds the program's
// script after the page's: the two have loaded side by side, and the program's runs second, as
// it needs what the page's sets up.

var Module = {
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
  onAbort: (what) => algebraPage.notices.fail(what),
};

if (location.protocol !== 'file:') {
  // A server that does not call the WebAssembly application/wasm still gets it compiled, from
  // its bytes.
  const compiled = fetch('algebra.wasm', {credentials: 'same-origin'}).then((response) => {
    if (!response.ok) throw new Error(`algebra.wasm could not be fetched (${response.status})`);
    return WebAssembly.compileStreaming(response.clone())
        .catch(() => response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes)));
  });
  Module.instantiateWasm = (imports, receive) => {
    compiled.then((module) => WebAssembly.instantiate(module, imports).then((instance) => {
      receive(instance, module);
    })).catch((error) => algebraPage.notices.fail(error.message ?? error));
    return {};
  };
  document.querySelector('script[src="algebra.js"]').addEventListener(
      'error', () => algebraPage.notices.fail('algebra.js could not be fetched'));
} else {
  // A page opened from a file says what to do instead, and its program waits for ever for
  // WebAssembly that a file cannot fetch.
  Module.instantiateWasm = () => ({});
}
