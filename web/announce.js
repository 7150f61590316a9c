// SPDX-License-Identifier: GPL-2.0-or-later
// What the calculator says, for screen readers: each sentence goes into a
// polite live region beside the canvas, and the help page on screen into a
// block of lines in the same region, so that it is read out when it opens
// or turns and can be read again line by line. The region is kept out of
// sight: the picture already shows all of it.
'use strict';
(function () {
  const region = document.getElementById('spoken');
  const sentence = document.getElementById('spoken-sentence');
  const page = document.getElementById('spoken-page');

  // A new node for every sentence, so that the same sentence twice (the
  // same field asked for again) is read twice. A key can bring more than
  // one (a commit, then the field the cursor comes to): they stand
  // together, each read, until the sentences of the next key (or of a
  // control pressed, such as "Moon now") replace them.
  let sameKey = false;
  const newAction = () => {
    sameKey = false;
  };
  document.addEventListener('keydown', newAction, true);
  document.addEventListener('pointerdown', newAction, true);
  function saySentence(text) {
    const p = document.createElement('p');
    p.textContent = text;
    if (sameKey) {
      sentence.append(p);
    } else {
      sentence.replaceChildren(p);
      sameKey = true;
    }
  }

  function lineNode(text) {
    const p = document.createElement('p');
    p.textContent = text;
    return p;
  }

  // A page opened or turned is rebuilt and read whole; a step of one line
  // drops the line that left and adds the one that came, so that only the
  // new line is read.
  function showPage(lines, pageIsNew) {
    const shown = Array.from(page.children, (p) => p.textContent);
    const same = (a, b) => a.length === b.length && a.every((line, i) => line === b[i]);
    if (!pageIsNew && shown.length > 0) {
      if (same(shown.slice(1), lines.slice(0, -1))) {
        page.firstElementChild.remove();
        page.append(lineNode(lines[lines.length - 1]));
        return;
      }
      if (same(shown.slice(0, -1), lines.slice(1))) {
        page.lastElementChild.remove();
        page.prepend(lineNode(lines[0]));
        return;
      }
    }
    page.replaceChildren(...lines.map(lineNode));
  }

  window.Module.onOrbivexAnnounce = function (text, lines, pageIsNew) {
    saySentence(text);
    if (lines.length > 0) {
      showPage(lines, pageIsNew);
      page.hidden = false;
    } else if (!page.hidden) {
      page.hidden = true;
      page.replaceChildren();
    }
  };
  region.hidden = false;
})();
