'use strict';
// The words over the monitor while the program loads, and when it cannot run: a sentence for
// whoever is at the screen, and below it what a developer needs to know.

algebraPage.notices = (() => {
  const notice = document.getElementById('notice');
  const report = document.getElementById('report');
  const offer = document.getElementById('offer');
  const loading = document.getElementById('loading');
  const trouble = document.getElementById('trouble');

  function tell(sentence, detail) {
    trouble.replaceChildren(...sentence);
    trouble.hidden = false;
    report.textContent = detail;
    report.hidden = detail === '';
    offer.hidden = true;
    loading.remove();
    notice.classList.add('shown');
    // No keys can help now.
    document.body.classList.add('stopped');
  }

  function fail(what) {
    algebraPage.run.stopped(1, String(what));
    // The program itself has stopped (it could not load, or it broke): nothing to start again.
    const sentence = algebraPage.monitor.programPictureMs() === null ?
        'Quarvelin Algebra could not be loaded. Check that this computer is connected to the ' +
            'internet and reload the page; if it still does not start, this browser may be ' +
            'too old for it.' :
        'Quarvelin Algebra stopped because of an error. Reload the page to start again.';
    tell([sentence], `The program stopped: ${what}`);
  }

  function code(text) {
    const element = document.createElement('code');
    element.textContent = text;
    return element;
  }

  // A browser does not let a page opened from a file load its program: a command that any
  // computer with Python runs, in the folder that was copied, serves it.
  function refuseFile() {
    tell(
        [
          'Quarvelin Algebra has to come from a web server, not from a file: in the folder ' +
              'that holds this page, run ',
          code('python3 -m http.server 8080'), ' and open ', code('http://localhost:8080/'),
          ' in this browser.'
        ],
        '');
  }

  return {
    // The browser keeps nothing for the page: a sentence above the monitor says so.
    storageForgets: () => {
      document.getElementById('forgets').hidden = false;
    },
    // The program's first picture is on the monitor: it is no longer loading.
    pictureShown: () => loading.remove(),
    fail,
    refuseFile,
  };
})();
