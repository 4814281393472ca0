'use strict';
// The settings file: one local-storage entry per file name.

algebraPage.storage = (() => {
  const kStoragePrefix = 'QuarvelinAlgebra/';
  // Storage outcomes, as the program's settings-file layer expects them.
  const kDone = 0, kMissing = 1, kUnavailable = 2, kFull = 3;

  function storage() {
    const store = window.localStorage;
    if (!store) throw new DOMException('Local storage is switched off', 'SecurityError');
    return store;
  }

  function failureOf(error) {
    const full = error &&
        (error.name === 'QuotaExceededError' || error.name === 'NS_ERROR_DOM_QUOTA_REACHED' ||
         error.code === 22);
    return full ? kFull : kUnavailable;
  }

  // File contents are bytes; each is kept as one character of the stored string.
  function read(name) {
    try {
      const bytes = storage().getItem(kStoragePrefix + name);
      return bytes === null ? {status: kMissing} : {status: kDone, bytes};
    } catch (error) {
      return {status: failureOf(error)};
    }
  }

  function usable() {
    try {
      storage();
      return kDone;
    } catch (error) {
      return failureOf(error);
    }
  }

  // One storage write holds the whole file, so a write that fails leaves the old one.
  function write(name, bytes) {
    try {
      storage().setItem(kStoragePrefix + name, bytes);
      return kDone;
    } catch (error) {
      return failureOf(error);
    }
  }

  return {read, usable, write, keyOf: (name) => kStoragePrefix + name};
})();
