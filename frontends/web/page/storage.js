'use strict';
// Local storage, where the program keeps its settings file. These calls throw what the browser
// throws; the program decides what that means.

algebraPage.storage = (() => {
  function storage() {
    const store = window.localStorage;
    if (!store) throw new DOMException('Local storage is switched off', 'SecurityError');
    return store;
  }

  return {
    // The path of the page's address, which tells apart the folders of one web server.
    pagePath: () => location.pathname,
    read: (key) => storage().getItem(key),
    write: (key, text) => storage().setItem(key, text),
    check: () => {
      storage();
    },
  };
})();
