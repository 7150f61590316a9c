// SPDX-License-Identifier: GPL-2.0-or-later
// A key pad for touch screens: every key the calculator uses but the
// characters, and a button that brings up the device's own keyboard for
// those (digits, . - E, blanks, the field letters). Each key of the pad
// becomes the key events a keyboard would send, handed to the canvas where
// the program listens, so the program cannot tell them from typed keys
// (only that a key held on the pad does not repeat).
//
// The pad appears on a screen whose main pointer is coarse, or once the
// screen is touched before any key was pressed.
'use strict';
(function () {
  const page = window.orbivexPage || (window.orbivexPage = {});
  const SHIFT_LEFT = {key: 'Shift', code: 'ShiftLeft', location: 1};
  const ALT_LEFT = {key: 'Alt', code: 'AltLeft', location: 1};

  // The pad, row by row: the key's name (also its data-key), its label and
  // the key it stands for. The function keys take the two rows on top; the
  // keyboard button and Right Shift stand on either side of the up arrow.
  const rows = [
    [['Esc', 'Esc', {key: 'Escape', code: 'Escape'}], ['F1', 'F1'], ['F2', 'F2'], ['F3', 'F3'], ['F4', 'F4'],
     ['F5', 'F5'], ['F6', 'F6']],
    [['F7', 'F7'], ['F8', 'F8'], ['F9', 'F9'], ['F10', 'F10'], ['F11', 'F11'], ['F12', 'F12'],
     ['A-x', 'Alt+X', {key: 'x', code: 'KeyX', alt: true}]],
    [['Ins', 'Ins', {key: 'Insert', code: 'Insert'}], ['Home', 'Home'], ['PgUp', 'PgUp', {key: 'PageUp', code: 'PageUp'}],
     'keyboard', ['Up', '↑', {key: 'ArrowUp', code: 'ArrowUp'}],
     ['RShift', 'R Shift', {key: 'Shift', code: 'ShiftRight', location: 2, held: true}],
     ['BS', '⌫', {key: 'Backspace', code: 'Backspace'}]],
    [['Del', 'Del', {key: 'Delete', code: 'Delete'}], ['End', 'End'],
     ['PgDn', 'PgDn', {key: 'PageDown', code: 'PageDown'}], ['Left', '←', {key: 'ArrowLeft', code: 'ArrowLeft'}],
     ['Down', '↓', {key: 'ArrowDown', code: 'ArrowDown'}], ['Right', '→', {key: 'ArrowRight', code: 'ArrowRight'}],
     ['Enter', 'Enter', {key: 'Enter', code: 'Enter'}]],
  ];
  // The names of the keys drawn as symbols; every other key's name is its
  // label, so that what is said and what a voice command names is what is shown.
  const spoken = {Up: 'Up', Down: 'Down', Left: 'Left', Right: 'Right', BS: 'Backspace'};

  // The US keyboard's key for a character the device's keyboard typed, from
  // the program's own key table (page_tables.js); a character on no key of
  // it goes as text alone.
  function keyOfCharacter(ch) {
    const k = ((page.tables && page.tables.characters) || {})[ch];
    return k ? {key: ch, code: k.code, shift: k.shift} : {key: ch, code: ''};
  }

  function send(type, k, modifiers) {
    const canvas = document.getElementById('canvas');
    if (!canvas) return false;
    const event = new KeyboardEvent(type, {
      key: k.key, code: k.code, location: k.location || 0, repeat: false, bubbles: true, cancelable: true,
      shiftKey: Boolean(modifiers.shift), altKey: Boolean(modifiers.alt), ctrlKey: Boolean(modifiers.ctrl),
      metaKey: Boolean(modifiers.meta),
    });
    return !canvas.dispatchEvent(event);
  }

  // One key pressed and let go as a person would: the modifiers down
  // first, the key down and up, the modifiers up.
  function press(k) {
    if (k.held) {
      // A modifier alone: its own flag is set while it is down.
      send('keydown', k, {shift: k.key === 'Shift'});
      send('keyup', k, {});
      return;
    }
    const modifiers = {};
    if (k.alt) {
      modifiers.alt = true;
      send('keydown', ALT_LEFT, modifiers);
    }
    if (k.shift) {
      modifiers.shift = true;
      send('keydown', SHIFT_LEFT, modifiers);
    }
    send('keydown', k, modifiers);
    send('keyup', k, modifiers);
    if (k.shift) {
      modifiers.shift = false;
      send('keyup', SHIFT_LEFT, modifiers);
    }
    if (k.alt) send('keyup', ALT_LEFT, {});
  }

  function typeText(text) {
    for (const ch of text) press(keyOfCharacter(ch));
  }

  // The keyboard goes back to the picture after a key of the pad, unless
  // the device's keyboard is up (its field keeps the focus, or the device
  // would put its keyboard away after every key).
  function backToCanvas() {
    const canvas = document.getElementById('canvas');
    if (canvas && document.activeElement !== input) canvas.focus({preventScroll: true});
  }

  let pad = null;
  let input = null;

  function build() {
    pad = document.createElement('div');
    pad.id = 'pad';
    pad.setAttribute('role', 'group');
    pad.setAttribute('aria-label', 'Keys');
    for (const row of rows) {
      for (const entry of row) {
        const button = document.createElement('button');
        button.type = 'button';
        button.tabIndex = -1;
        if (entry === 'keyboard') {
          button.id = 'pad-keyboard';
          button.textContent = '⌨ 0-9 A-Z';
          button.setAttribute('aria-label', '0-9 A-Z keyboard');
          button.addEventListener('click', () => {
            if (document.activeElement === input) {
              // The device's keyboard goes away; the hardware keyboard's
              // keys reach the picture again.
              document.getElementById('canvas').focus({preventScroll: true});
            } else {
              input.focus({preventScroll: true});
            }
          });
        } else {
          const [name, label, k] = entry;
          button.dataset.key = name;
          button.textContent = label;
          if (spoken[name]) button.setAttribute('aria-label', spoken[name]);
          const key = k || {key: name, code: name};
          button.addEventListener('click', () => {
            press(key);
            backToCanvas();
          });
        }
        pad.appendChild(button);
      }
    }
    // The device's keyboard types into this field; what arrives is passed
    // on as keys and the field emptied again.
    input = document.createElement('input');
    input.id = 'pad-input';
    input.type = 'text';
    input.setAttribute('autocomplete', 'off');
    input.setAttribute('autocorrect', 'off');
    input.setAttribute('autocapitalize', 'off');
    input.setAttribute('spellcheck', 'false');
    input.setAttribute('aria-label', 'Type digits and letters');
    input.tabIndex = -1;
    // What the device's keyboard types goes on as it is typed, a character
    // at a time, also while a word is being composed (predictive text would
    // otherwise hold it back until the word is taken); a composition that
    // takes back characters already sent sends Backspaces for them. The
    // field is emptied once nothing is being composed.
    let sent = '';
    input.addEventListener('input', (e) => {
      const text = input.value;
      let same = 0;
      while (same < sent.length && same < text.length && sent[same] === text[same]) ++same;
      for (let i = same; i < sent.length; ++i) press({key: 'Backspace', code: 'Backspace'});
      typeText(text.slice(same));
      sent = text;
      if (!e.isComposing) {
        input.value = '';
        sent = '';
      }
    });
    input.addEventListener('compositionend', () => {
      // Composed in full: what the field holds has been sent.
      input.value = '';
      sent = '';
    });
    // Keys of a real keyboard (and Enter or Backspace of the device's)
    // reach this field as key events: they go on to the canvas as they are.
    for (const type of ['keydown', 'keyup']) {
      input.addEventListener(type, (e) => {
        if (e.isComposing || e.key === 'Unidentified' || e.key === 'Process') return;
        const prevented = send(type, {key: e.key, code: e.code, location: e.location},
                               {shift: e.shiftKey, alt: e.altKey, ctrl: e.ctrlKey, meta: e.metaKey});
        if (prevented) e.preventDefault();
      });
    }
    pad.appendChild(input);
    // A tap on the pad leaves the focus where it is (on the canvas, or on
    // the field with the device's keyboard up).
    pad.addEventListener('mousedown', (e) => {
      e.preventDefault();
      e.stopPropagation();
    });
    const frame = document.getElementById('frame');
    frame.insertAdjacentElement('afterend', pad);
  }

  function show() {
    if (pad) return;
    build();
    if (page.layout) page.layout.layOut();
  }

  function start() {
    if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) {
      show();
      return;
    }
    let keySeen = false;
    const onKey = () => {
      keySeen = true;
      window.removeEventListener('keydown', onKey, true);
    };
    const onTouch = () => {
      window.removeEventListener('touchstart', onTouch, true);
      if (!keySeen) show();
    };
    window.addEventListener('keydown', onKey, true);
    window.addEventListener('touchstart', onTouch, {capture: true, passive: true});
  }

  page.keypad = {show, press, typeText};
  // At once (the script stands at the end of the page): on a touch screen
  // the pad is there, and its room taken, before the first picture.
  start();
})();
