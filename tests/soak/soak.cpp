// SPDX-License-Identifier: GPL-2.0-or-later
// Keystrokes by the hundred thousand in one headless process. Keys are fed
// as the program asks for them, so the script itself takes no memory; the
// peak resident size after the first thousand keys must equal the peak at
// the end, and the time per keystroke must not grow grossly (a figure a
// busy machine moves by half is reported, not held to).

#include <sys/resource.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "headless/headless_platform.h"
#include "platform/key_script.h"
#include "shell/calculator.h"

namespace {

// The CPU time this thread has used, in microseconds: unlike the wall clock
// it does not count the time other programs on a busy machine take.
double threadCpuMicros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

long peakResidentKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace orbivex;
  const long total = argc > 1 ? std::atol(argv[1]) : 100000;
  // A round of real work on every screen: entries accepted and rejected,
  // antenna types, the Doppler screen, help paging and export, colours.
  const KeyScript round = parseKeyScript(
      "F432<Enter>B2.5<Enter>P55<Enter>W<Home>500<Enter>G99<Enter>D1E3<Enter>"
      "<F3>R5<Enter><F4><F2>h<Home>75<Enter>L2<Down><Up><Ins>7<Ins><Del><BS>"
      "<F5>60<Enter><Down>12<Enter><Down><Down>6.83<Enter><Esc>"
      "<F1> <PgDn><Down>w<Up><PgUp><Esc><F9><F11><F10><F12>F1296.0<Enter>");
  if (!round.error.empty()) {
    std::fprintf(stderr, "soak: %s\n", round.error.c_str());
    return 2;
  }
  // A folder of its own for the help exports, so that soaks running side by
  // side never share (and remove) each other's files.
  std::string pattern = (std::filesystem::temp_directory_path() / "orbivex_soak.XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("soak: mkdtemp");
    return 2;
  }
  const std::string dir = pattern;

  HeadlessPlatform platform;
  platform.setEchoConsole(false);
  platform.setDirectory(dir);
  Calculator calc(platform);

  long fed = 0;
  long peakAfterThousand = 0;
  long peakEnd = 0;
  double sliceStart = threadCpuMicros();
  std::vector<double> microsPerKey;  // per slice of 100000 keys
  const long slice = std::max(1L, total / 10);
  platform.setPollObserver([&] {
    if (!platform.scriptEmpty()) return;
    if (fed >= total) {
      // Every keystroke has been handled. Measured here, before the end of
      // the script unwinds the run (the first exception of a process makes
      // the unwinder allocate its tables, which is no growth per key).
      if (peakEnd == 0) peakEnd = peakResidentKb();
      return;
    }
    for (const ScriptEvent& e : round.events) {
      if (fed >= total) break;
      platform.addEvents({e});
      if (++fed == 1000) peakAfterThousand = peakResidentKb();
      if (fed % slice == 0) {
        const double now = threadCpuMicros();
        microsPerKey.push_back((now - sliceStart) / static_cast<double>(slice));
        sliceStart = now;
      }
    }
  });
  const int status = calc.run({});
  std::filesystem::remove_all(dir);

  std::printf("keystrokes: %ld, tones: %llu\n", fed, static_cast<unsigned long long>(calc.tonesSounded()));
  std::printf("peak RSS after 1000 keys: %ld KiB, at the end: %ld KiB\n", peakAfterThousand, peakEnd);
  for (std::size_t i = 0; i < microsPerKey.size(); ++i)
    std::printf("slice %zu: %.2f us of CPU per keystroke\n", i + 1, microsPerKey[i]);
  bool ok = status == 0 && !calc.ended() && fed == total;
  if (peakEnd != peakAfterThousand) {
    std::printf("FAIL: memory grew\n");
    ok = false;
  }
  if (microsPerKey.size() >= 4) {
    // Compare the last slice with the second (the first still warms up):
    // a leak of time per key shows as a steady rise, which over the run
    // grows far past what the load of other programs does to CPU time.
    if (microsPerKey.back() > 4.0 * microsPerKey[1] + 5.0) {
      std::printf("FAIL: time per keystroke grew\n");
      ok = false;
    }
  }
  std::printf("%s\n", ok ? "soak passed" : "soak FAILED");
  return ok ? 0 : 1;
}
