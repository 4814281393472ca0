'use strict';
// Loading the program, and keeping the page for a visit without the network.

var Module = {
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
  onAbort: (what) => algebraPage.notices.fail(what),
};

(() => {
  if (location.protocol === 'file:') {
    algebraPage.notices.refuseFile();
    return;
  }
  // The program's WebAssembly is fetched and compiled at once, while its script loads, rather
  // than after it: the first picture comes sooner. A server that does not call it
  // application/wasm still gets it compiled, from its bytes.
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
  const program = document.createElement('script');
  program.src = 'algebra.js';
  program.onerror = () => algebraPage.notices.fail('algebra.js could not be fetched');
  document.body.append(program);
  if ('serviceWorker' in navigator) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch(
          (error) => console.warn(`The page cannot be kept for offline use: ${error}`));
    });
  }
})();
