'use strict';
// What the program says, for a screen reader: lines and menus added to a live region (#spoken),
// and the results as a table beside the picture (#results), there while they are shown.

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
    for (const column of columns) headRow.append(element('th', column, {scope: 'col'}));
    const body = element('tbody');
    for (const [header, ...cells] of rows) {
      const row = element('tr');
      row.append(element('th', header, {scope: 'row'}));
      for (const cell of cells) row.append(element('td', cell));
      body.append(row);
    }
    const thead = element('thead');
    thead.append(headRow);
    results.append(element('caption', caption), thead, body);
  }

  // `lines` apart by line ends; a list is a menu: its title, then one item a choice. `table` is
  // the results table to show, '' to take it away, or null to keep what is shown.
  function say(list, lines, table) {
    const [first, ...rest] = lines.split('\n');
    if (list) {
      const menu = element('ul', undefined, {'aria-label': first});
      for (const choice of rest) menu.append(element('li', choice));
      spoken.append(element('div', first), menu);
    } else {
      for (const line of lines.split('\n')) spoken.append(element('div', line));
    }
    while (spoken.childElementCount > kSaidKept) spoken.firstElementChild.remove();
    if (table !== null) showResults(table);
  }

  return {say};
})();
