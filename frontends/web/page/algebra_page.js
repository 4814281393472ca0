'use strict';
// The page around the program. Each script of the page adds one part to `algebraPage`, the
// object through which the program (algebra.js) reaches its page:
//   monitor   the picture on the canvas, the largest 4:3 monitor that fits beside the keypad
//   firstPictures, earlyKeys
//             the build's pictures of the program's first one, the one for this visit shown
//             at once, and the keys pressed before the rest of the page has loaded
//   compileProgram, compiledProgram
//             the program's WebAssembly, compiling once the first picture is up
//   cursor    the cursor's underline, blinking on its own while the program waits for a key
//   spoken    the screen's words in a live region for a screen reader
//   speaker   square waves through Web Audio, one after another
//   keys      the keyboard and the queue of keys the program has yet to take
//   storage   the settings file in local storage
//   run       the end of a run, and starting again
//   notices   the words over the monitor when the program is loading or cannot run
//   start     keeping the page for a visit without the network
// The build puts the first four into first.js, which the page runs first and which loads the
// rest, and the others, and the keypad, one after another into page.js. The program runs on the
// page's event loop and sleeps whenever it waits.

const algebraPage = {};
