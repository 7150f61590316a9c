// SPDX-License-Identifier: GPL-2.0-or-later
// What the calculator says, for screen readers: the sentences of each key
// go into a polite live region beside the canvas as one message, and the
// help page on screen into a block of lines in the same region, so that it
// is read out when it opens or turns and can be read again line by line.
// The region is kept out of sight: the picture already shows all of it.
'use strict';
(function () {
  const page = window.orbivexPage || (window.orbivexPage = {});
  const region = document.getElementById('spoken');
  const sentence = document.getElementById('spoken-sentence');
  const helpPage = document.getElementById('spoken-page');

  // A key can bring more than one sentence (a commit, then the field the
  // cursor comes to), and the Moon button its lines under the picture as
  // well: a screen reader given several messages at once reads the first
  // and drops or queues the rest. They are gathered while the program works
  // on the key and put out together, in a new node each time, so that the
  // same message twice (the same field asked for again) is read twice.
  let pending = [];
  let after = [];
  function flush() {
    const parts = pending.concat(after);
    pending = [];
    after = [];
    if (parts.length === 0) return;
    const p = document.createElement('p');
    // Each sentence ends in a full stop, which speech pauses at.
    p.textContent = parts.map((s) => (/[.!?:]$/.test(s) ? s : s + '.')).join(' ');
    sentence.replaceChildren(p);
  }
  function later(list, texts) {
    if (pending.length === 0 && after.length === 0) queueMicrotask(flush);
    list.push(...texts);
  }

  function lineNode(text) {
    const p = document.createElement('p');
    p.textContent = text;
    return p;
  }

  // A page opened or turned is rebuilt and read whole; a step of one line
  // drops the line that left and adds the one that came, so that only the
  // new line is read. Blank lines are kept (empty), so that every page has
  // as many lines and a step changes one of them.
  function showPage(lines, pageIsNew) {
    const shown = Array.from(helpPage.children, (p) => p.textContent);
    const same = (a, b) => a.length === b.length && a.every((line, i) => line === b[i]);
    // A sentence said over the page (the last page reached, the export)
    // leaves it as it is.
    if (!pageIsNew && same(shown, lines)) return;
    if (!pageIsNew && shown.length === lines.length && shown.length > 0) {
      if (same(shown.slice(1), lines.slice(0, -1))) {
        helpPage.firstElementChild.remove();
        helpPage.append(lineNode(lines[lines.length - 1]));
        return;
      }
      if (same(shown.slice(0, -1), lines.slice(1))) {
        helpPage.lastElementChild.remove();
        helpPage.prepend(lineNode(lines[0]));
        return;
      }
    }
    helpPage.replaceChildren(...lines.map(lineNode));
  }

  page.onAnnounce = function (text, lines, pageIsNew) {
    later(pending, [text]);
    if (lines.length > 0) {
      showPage(lines, pageIsNew);
      helpPage.hidden = false;
    } else if (!helpPage.hidden) {
      helpPage.hidden = true;
      helpPage.replaceChildren();
    }
  };

  // What follows the key's sentences (the Moon's lines under the picture
  // after the sentence of what it filled in).
  page.speak = (texts) => later(after, texts);
  region.hidden = false;
})();
