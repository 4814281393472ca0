'use strict';
// A read-only look at the program for the page's tests (?test in the address).

if (new URLSearchParams(location.search).has('test')) {
  window.algebraTest = Object.freeze({
    // Nothing is on the screen until the program has loaded and shown its first picture.
    screenText: () => (algebraPage.monitor.programPictureMs() === null ?
                           '' :
                           Module.UTF8ToString(Module._algebra_screen_text())),
    screenMode: () => Module.UTF8ToString(Module._algebra_screen_mode()),
    cursor: () => algebraPage.cursor.place(),
    firstPictureMs: () => algebraPage.monitor.firstPictureMs(),
    programPictureMs: () => algebraPage.monitor.programPictureMs(),
    prebuiltPicture: () => algebraPage.monitor.prebuiltPicture(),
    tones: () => algebraPage.speaker.log(),
    pendingTones: () => algebraPage.speaker.pending(),
    speakerState: () => algebraPage.speaker.state(),
    running: () => algebraPage.run.running(),
    lastRun: () => algebraPage.run.lastRun(),
  });
}
