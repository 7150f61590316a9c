// SPDX-License-Identifier: GPL-2.0-or-later
// The same keys give the same picture in the browser as in the native
// program: each script is typed into the page as real key events and run
// natively headless, and the canvas must equal the native PNG pixel for
// pixel, in Chromium and in Firefox.
'use strict';

const assert = require('node:assert/strict');
const {describe, test} = require('node:test');
const h = require('./harness');

// name, key script, colour parameters (the address's bg and bar and the
// native command line's two words).
const cases = [
  ['StartUp', ''],
  ['CommitFrequency', 'F<Home>144   <Enter>'],
  ['CommitWithUpDown', 'B<Home>2500  <Down>12.5  <Up><Up>'],
  ['RejectedEntry', 'G<Home>99    <Enter>'],
  ['RejectedNotANumber', 'F<Home>1..2  <Enter>'],
  ['EditorKeys', 'F<Ins>12<Left><Left><Del><BS>3<End>9<Home>4<Enter>'],
  ['KeypadCursorKeys', '<kDown><kDown><kUp><kEnd>7<kHome>1<Enter>'],
  ['FieldLetters', 'hlyrtCAM<Home>390000<Enter>'],
  ['AntennaYagi', '<F3>'],
  ['AntennaOther', '<F4>r<Home>30    <Enter>'],
  ['AntennaBackToDish', '<F4><F3><F2>'],
  ['HelpFirstPage', '<F1>'],
  ['HelpPaging', '<F1> <PgDn><Down><Down><Up>'],
  ['HelpLastPageAndBack', '<F1><PgDn><PgDn><PgDn><PgDn><PgUp>'],
  ['HelpSpaceWrapsAround', '<F1>    '],
  ['HelpClosedByKey', '<F1><PgDn>x'],
  ['HelpClosedByRightShift', '<F1><RShift>'],
  ['HelpClosedByWindowsKey', '<F1><Win>'],
  // A tap before F1 was for no reader: the help opens and stays.
  ['HelpAfterRightShiftTap', '<RShift><F1>'],
  ['HelpAfterRightShiftTap50', '<RShift><wait:50><F1>'],
  ['HelpAfterRightShiftTap150', '<RShift><wait:150><F1>'],
  ['HelpAfterRightCtrlTap', '<RCtrl><F1>'],
  ['HelpAfterCapsLockTap', '<Caps><F1>'],
  ['HelpReopensWhereLeft', '<F1><PgDn><Esc><F1>'],
  ['Doppler', '<F5>'],
  ['DopplerEntry', '<F5><Home>52.5  <Enter><Down><Home>-20   <Enter>'],
  ['DopplerBack', '<F5><Home>10    <Enter><Esc>'],
  ['BackgroundUp', '<F9>'],
  ['BackgroundDown', '<F10><F10><F10>'],
  ['BarUp', '<F11>'],
  ['BarDown', '<F12><F12>'],
  ['ColoursFromAddress', '', '?bg=12&bar=3', ['12', '3']],
  ['ColoursHexAndBad', '<F9>', '?bg=$A&bar=16', ['$A', '16']],
  ['ColourBarOnly', '', '?bar=7', ['', '7']],
  ['ExitScreen', 'F<Home>50    <Enter><A-x>'],
  ['ExitScreenOwnColours', '<F11><F11><A-x>', '?bar=5', ['', '5']],
];

for (const kind of h.browserKinds()) {
  describe(`canvas equals the native picture in ${kind}`, () => {
    const env = h.useSiteAndBrowser(kind);

    for (const [name, script, query = '', colourArgs = []] of cases) {
      // WebDriver cannot press the lock keys: those scripts are Chromium's.
      const skip = h.typeable(kind, script) ? false : 'a key WebDriver cannot press';
      test(`${name}: ${script || '(no keys)'} ${query}`, {skip}, async () => {
        const native = h.runNative(script, colourArgs);
        const page = await h.openCalculator(env.browser, env.site, query);
        try {
          await h.typeScript(page, script);
          const ended = await page.evaluate(() => window.orbivexPage.status.ended === true);
          assert.equal(ended, native.report.exitCode !== null,
                       `program ended: expected ${native.report.exitCode !== null}, got ${ended}`);
          const {rgb, matched} = await h.canvasMatching(page, native.rgb);
          assert.ok(matched, h.pictureMismatch(`${kind}-${name}`, native, rgb));
          assert.deepEqual(page.orbivexProblems, [], 'errors on the page');
        } finally {
          await page.close();
        }
      });
    }
  });
}
