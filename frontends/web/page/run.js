'use strict';
// The end of a run, and starting again: the notice's button presses Enter, as the notice says.

algebraPage.run = (() => {
  const screen = document.getElementById('screen');
  const notice = document.getElementById('notice');
  const report = document.getElementById('report');
  const again = document.getElementById('again');
  const offer = document.getElementById('offer');

  let running = true;
  let lastRun = {status: null, report: ''};

  function ended(status, failureReport) {
    running = false;
    lastRun = {status, report: failureReport};
    report.textContent = failureReport;
    report.hidden = failureReport === '';
    offer.hidden = false;
    notice.classList.add('shown');
    // The keypad and its button go while the notice offers a new run: Tab reaches nothing
    // hidden under it.
    document.body.classList.add('stopped');
    again.focus();
  }

  function started() {
    notice.classList.remove('shown');
    document.body.classList.remove('stopped');
    running = true;
    screen.focus();
  }

  again.addEventListener('click', () => {
    screen.focus();
    screen.dispatchEvent(
        new KeyboardEvent('keydown', {key: 'Enter', code: 'Enter', bubbles: true, cancelable: true}));
  });

  // The program has stopped for good (it could not load, or it broke).
  function stopped(status, failureReport) {
    running = false;
    document.body.classList.add('stopped');
    lastRun = {status, report: failureReport};
  }

  return {
    ended,
    started,
    stopped,
    running: () => running,
    lastRun: () => ({...lastRun}),
  };
})();
