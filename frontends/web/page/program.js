'use strict';
// Starting the program with its WebAssembly, which has been compiling since the page's first
// script showed the first picture (compile_program.js). first.js adds the program's script
// after the page's: the two have loaded side by side, and the program's runs second, as it
// needs what the page's sets up.

var Module = {
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
  onAbort: (what) => algebraPage.notices.fail(what),
};

if (algebraPage.compiledProgram) {
  Module.instantiateWasm = (imports, receive) => {
    algebraPage.compiledProgram
        .then((module) => WebAssembly.instantiate(module, imports).then((instance) => {
          receive(instance, module);
        }))
        .catch((error) => algebraPage.notices.fail(error.message ?? error));
    return {};
  };
  document.querySelector('script[src="algebra.js"]').addEventListener(
      'error', () => algebraPage.notices.fail('algebra.js could not be fetched'));
} else {
  // A page opened from a file says what to do instead, and its program waits for ever for
  // WebAssembly that a file cannot fetch.
  Module.instantiateWasm = () => ({});
}
