'use strict';
// The first picture, the moment the page is laid out: the build drew the program's first
// picture with the program itself for each way a visit can start (first_pictures.js), and the
// monitor shows the one for this visit until the program, which takes longer to load, shows its
// own. Then the page's script and the program's, fetched meanwhile, run. Keys pressed before
// the page's script runs wait for it.

(() => {
  const early = [];
  const keep = (event) => early.push(event);
  document.addEventListener('keydown', keep);
  // The keys pressed so far; from now on the caller takes them.
  algebraPage.earlyKeys = () => {
    document.removeEventListener('keydown', keep);
    return early.splice(0);
  };

  // The settings record the program will read, as the page's storage keeps it: under a key of
  // the page's folder, or under the one key that builds before kept it for every folder (the
  // program copies it over); null for none. Storage that cannot be read starts the program on a
  // disk of the visit, which has none.
  function storedSettings() {
    const folder = location.pathname.slice(0, location.pathname.lastIndexOf('/') + 1);
    try {
      const store = window.localStorage;
      return store?.getItem(`QuarvelinAlgebra${folder}ALGEBRA.CFG`) ??
          store?.getItem('QuarvelinAlgebra/ALGEBRA.CFG') ?? null;
    } catch {
      return null;
    }
  }

  // The build's picture of the program's first one on this visit. A page opened from a file
  // never runs the program, so it shows none; neither is there one for a record that the
  // program did not write: the program shows what it makes of that.
  function pictureOfThisVisit() {
    if (location.protocol === 'file:') return null;
    const {none, records} = algebraPage.firstPictures;
    const settings = storedSettings();
    if (settings === null) return none;
    return Object.hasOwn(records, settings) ? records[settings] : null;
  }

  function loadTheRest() {
    algebraPage.compileProgram();
    for (const name of ['page.js', 'algebra.js']) {
      const script = document.createElement('script');
      script.src = name;
      // Run in this order, each as soon as it has come.
      script.async = false;
      document.body.append(script);
    }
  }

  const picture = pictureOfThisVisit();
  if (!picture) {
    loadTheRest();
    return;
  }
  // The first visit's picture comes with the page, and has mostly loaded by now.
  const withThePage = document.getElementById('first-picture');
  const image = withThePage.getAttribute('src') === picture ? withThePage : new Image();
  const show = () => algebraPage.monitor.showPrebuilt(image, picture);
  if (image.complete && image.naturalWidth > 0) {
    show();
    loadTheRest();
    return;
  }
  image.src = picture;
  image.decode()
      .then(show)
      .catch((error) => console.warn(`The first picture could not be shown: ${error}`))
      .finally(loadTheRest);
})();
