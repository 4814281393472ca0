'use strict';
// The end of a run, and starting again: by the notice's button or by Enter.

algebraPage.run = (() => {
  const screen = document.getElementById('screen');
  const notice = document.getElementById('notice');
  const report = document.getElementById('report');
  const again = document.getElementById('again');
  const offer = document.getElementById('offer');

  let running = true;
  let restartWaiter = null;
  let lastRun = {status: null, report: ''};

  function ended(status, failureReport) {
    running = false;
    algebraPage.keys.drop();
    lastRun = {status, report: failureReport};
    report.textContent = failureReport;
    report.hidden = failureReport === '';
    offer.hidden = false;
    notice.classList.add('shown');
    again.focus();
  }

  function waitForRestart() {
    return new Promise((resolve) => {
      restartWaiter = resolve;
    });
  }

  function startAgain() {
    if (!restartWaiter) return;
    const wake = restartWaiter;
    restartWaiter = null;
    notice.classList.remove('shown');
    running = true;
    screen.focus();
    wake();
  }
  again.addEventListener('click', startAgain);

  // The program has stopped for good (it could not load, or it broke).
  function stopped(status, failureReport) {
    lastRun = {status, report: failureReport};
  }

  return {
    ended,
    waitForRestart,
    startAgain,
    stopped,
    running: () => running,
    lastRun: () => ({...lastRun}),
  };
})();
