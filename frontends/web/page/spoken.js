'use strict';
// What the program says, for a screen reader: one announcement at a time added to a live region
// (#spoken), and the results as a table beside the picture (#results), there while they are shown.

algebraPage.spoken = (() => {
  // Enough to hear the last screen again, not so much that the page grows all session.
  const kSaidKept = 40;

  const spoken = document.getElementById('spoken');
  const results = document.getElementById('results');

  function element(tag, text, attributes = {}) {
    const e = document.createElement(tag);
    if (text !== undefined) e.textContent = text;
    for (const [name, value] of Object.entries(attributes)) e.setAttribute(name, value);
    return e;
  }

  // The first row: the caption, the corner header and the column headers; every other row: a
  // row header and its cells. Cells apart by tabs, rows by line ends.
  function showResults(table) {
    results.replaceChildren();
    results.hidden = table === '';
    if (table === '') return;
    const [head, ...rows] = table.split('\n').map((row) => row.split('\t'));
    const [caption, ...columns] = head;
    const headRow = element('tr');
    columns.forEach((column, i) => headRow.append(element('th', column, {scope: 'col', id: `results-column-${i}`})));
    const body = element('tbody');
    for (const [header, ...cells] of rows) {
      const row = element('tr');
      row.append(element('th', header, {scope: 'row'}));
      // A screen reader that moves from a row header into the first count names no column
      // header (it finds none on the header cell it leaves): that count names its own.
      cells.forEach((cell, i) => row.append(element('td', cell, i === 0 ? {'aria-describedby': 'results-column-1'} : {})));
      body.append(row);
    }
    const thead = element('thead');
    thead.append(headRow);
    results.append(element('caption', caption), thead, body);
  }

  // What the program says until it next waits, as one announcement: a screen reader hears the
  // pieces added to the live region at one time in no fixed order, so a problem and its question
  // said together are one text, in the order of the screen (and so are two screens, when keys
  // typed ahead answer the first at once). The page says once, with the program's first words,
  // that the monitor takes the keys.
  const help = document.getElementById('screen-help').textContent.replace(/\s+/g, ' ').trim();
  let pending = `${document.getElementById('screen').getAttribute('aria-label')}. ${help}`;
  let queued = false;
  function announce() {
    queued = false;
    if (pending === '') return;
    spoken.append(element('div', pending));
    pending = '';
    while (spoken.childElementCount > kSaidKept) spoken.firstElementChild.remove();
  }

  // `message` is what one screen said, its lines already apart by stops; `table` is the results
  // table to show, '' to take it away, or null to keep what is shown.
  function say(message, table) {
    if (message === '') {
      // Nothing to hear.
    } else {
      if (!queued) queueMicrotask(announce);
      queued = true;
      pending += (pending === '' ? '' : /[.:!?;,]$/.test(pending) ? ' ' : '. ') + message;
    }
    if (table !== null) showResults(table);
  }

  return {say};
})();
