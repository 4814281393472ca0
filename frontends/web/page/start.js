'use strict';
// The page opened from a file, which cannot load the program, and keeping the page for a visit
// without the network.

(() => {
  if (location.protocol === 'file:') {
    algebraPage.notices.refuseFile();
    return;
  }
  if ('serviceWorker' in navigator) {
    const keep = () => {
      navigator.serviceWorker.register('sw.js').catch(
          (error) => console.warn(`The page cannot be kept for offline use: ${error}`));
    };
    // Once the page has loaded, which it may have done before this script ran.
    if (document.readyState === 'complete') {
      keep();
    } else {
      window.addEventListener('load', keep);
    }
  }
})();
