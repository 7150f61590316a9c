// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzz target: every input is a sequence of keystrokes for a fresh headless
// calculator; whatever state they reach must be saved as a station that
// loads, and loading it must give that state back bit for bit (the fields,
// the antenna type) and the same text when it is saved again.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "headless/headless_platform.h"
#include "platform/key_script.h"
#include "shell/calculator.h"
#include "shell/start_inputs.h"
#include "shell/station_file.h"
#include "support/state_difference.h"

namespace {

using namespace orbivex;

// The keys an input byte can stand for: the characters of entries, the
// field letters, the keys that commit, move and change screens. No Alt+X:
// the state is taken where the keys end. The help is closed by the next
// key with no use in it.
const std::vector<ScriptEvent>& keyTable() {
  static const std::vector<ScriptEvent> table = [] {
    const char* names[] = {"0",      "1",     "2",       "3",     "4",      "5",       "6",      "7",      "8",
                           "9",      ".",     "-",       " ",     "E",      "A",       "B",      "C",      "D",
                           "F",      "G",     "H",       "J",     "K",      "L",       "M",      "N",      "P",
                           "R",      "T",     "W",       "X",     "Y",      "Z",       "h",      "l",      "r",
                           "t",      "y",     "<Enter>", "<Esc>", "<BS>",   "<Up>",    "<Down>", "<Left>", "<Right>",
                           "<Home>", "<End>", "<Ins>",   "<Del>", "<PgDn>", "<F1>",    "<F2>",   "<F3>",   "<F4>",
                           "<F5>",   "<F9>",  "<F10>",   "<F11>", "<F12>",  "<RShift>"};
    std::vector<ScriptEvent> t;
    for (const char* n : names) t.push_back(parseKeyScript(n).events.at(0));
    return t;
  }();
  return table;
}

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "round trip broken: %s\n", what.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 400) return 0;  // long scripts reach no other states, only slower
  std::vector<ScriptEvent> keys;
  for (std::size_t i = 0; i < size; ++i) keys.push_back(keyTable()[data[i] % keyTable().size()]);
  // On the main screen with nothing pending, as a start shows it.
  for (const ScriptEvent& e : parseKeyScript("<RShift><Esc>G<Up><Down>").events) keys.push_back(e);

  HeadlessPlatform first(keys);
  first.setEchoConsole(false);
  Calculator run(first);
  run.run({});
  if (run.ended()) fail("the run ended");
  const std::string text = stationText(run.fields(), run.calc());
  std::string error;
  const std::optional<InputSet> inputs = parseStation(text, error);
  if (!inputs) fail("the station written does not parse: " + error + "\n" + text);
  FieldState tried;
  if (const std::string problem = dryRunStartInputs(*inputs, tried); !problem.empty())
    fail("the station written is refused: " + problem + "\n" + text);

  HeadlessPlatform second(std::vector<ScriptEvent>{});
  second.setEchoConsole(false);
  Calculator reload(second);
  reload.setStartInputs(*inputs);
  reload.run({});
  if (const std::string d = test_support::stateDifferences(run.fields(), reload.fields()); !d.empty())
    fail("loaded back other:" + d + "\n" + text);
  if (stationText(reload.fields(), reload.calc()) != text) fail("a second save writes another text\n" + text);
  return 0;
}
