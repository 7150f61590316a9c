// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// One run of the program from its command line, for the entry point: what
// the options name is read and checked before anything is shown (the key
// script, the station, the Moon, the schedule, the trace), the calculator
// runs on the back end the entry point picked, and what the options ask to
// be written is written when it stops.

#include <memory>
#include <optional>
#include <vector>

#include "platform/key_script.h"
#include "platform/platform.h"
#include "shell/options.h"

namespace orbivex {

class ProgramRun {
 public:
  explicit ProgramRun(const Options& options);
  ~ProgramRun();
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  // Reads everything the options name. Nothing when the run goes on to a
  // back end; else the status the program ends with now, its reason said on
  // standard error (or the schedule's table written, for --schedule).
  std::optional<int> prepare();

  // The keys of --keys and --keys-file, for the back end to play first.
  const std::vector<ScriptEvent>& scriptedKeys() const;

  // The calculator on `platform`, then the station saved, the trace closed
  // and the screen's outputs written as the options ask. The exit status.
  int run(Platform& platform);

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace orbivex
