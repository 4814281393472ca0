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
