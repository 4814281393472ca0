'use strict';
// The screen's words, read aloud by a screen reader from a live region (#spoken).

algebraPage.spoken = (() => {
  // Enough lines to hear the last screen again, not so many that the page grows all session.
  const kSpokenLines = 40;

  const spoken = document.getElementById('spoken');

  function speak(lines) {
    for (const line of lines.split('\n')) {
      const said = document.createElement('div');
      said.textContent = line;
      spoken.append(said);
    }
    while (spoken.childElementCount > kSpokenLines) spoken.firstElementChild.remove();
  }

  return {speak};
})();
