'use strict';
// Keys: the browser's key events, queued as they came until the program takes them. The
// program decides what each one is; once it has said which events it takes, those are kept
// from the browser (F5 does not reload, Backspace does not go back) and the others are left to
// it (Ctrl+R still reloads).

algebraPage.keys = (() => {
  const screen = document.getElementById('screen');

  const queue = [];
  // Whether the program takes an event; null until it has loaded, when every event is queued
  // and none is kept from the browser.
  let takes = null;
  let waiter = null;

  function eventOf(event) {
    return {
      code: event.code ?? '',
      key: event.key ?? '',
      alt: event.altKey,
      ctrl: event.ctrlKey,
      meta: event.metaKey,
      altGraph: event.getModifierState?.('AltGraph') ?? false,
    };
  }

  // A focused button or link keeps its keys: Enter and Space press it. Tab, which no screen asks
  // for, moves the focus between the monitor and the page's controls, as on any page.
  function forTheProgram(event) {
    if (event.key === 'Tab') return false;
    return !(event.target instanceof Element && event.target.closest('button, a'));
  }

  function keydown(event) {
    if (event.isComposing || !forTheProgram(event)) return;
    const pressed = eventOf(event);
    if (takes) {
      if (!takes(pressed)) return;
      event.preventDefault();
    }
    algebraPage.speaker.enable();
    queue.push(pressed);
    if (waiter) waiter(true);
  }
  // The keys pressed while the page loaded come first.
  for (const event of algebraPage.earlyKeys()) keydown(event);
  document.addEventListener('keydown', keydown);
  screen.addEventListener('pointerdown', () => {
    algebraPage.speaker.enable();
    screen.focus();
  });

  // Resolves to true once an event is queued, or to false after `timeoutMs` (negative: never).
  function wait(timeoutMs) {
    if (queue.length) return Promise.resolve(true);
    return new Promise((resolve) => {
      let timer = null;
      waiter = (queued) => {
        waiter = null;
        if (timer !== null) clearTimeout(timer);
        resolve(queued);
      };
      if (timeoutMs >= 0) timer = setTimeout(() => waiter(false), timeoutMs);
    });
  }

  return {
    connect: (programTakes) => {
      takes = programTakes;
    },
    // The oldest queued event, or null.
    take: () => queue.shift() ?? null,
    wait,
  };
})();
