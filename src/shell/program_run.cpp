// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/program_run.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>

#include "announce/announcer.h"
#include "fields/input_set.h"
#include "pictures/picture_files.h"
#include "platform/outside_text.h"
#include "posix/input_file.h"
#include "posix/posix_files.h"
#include "shell/calculator.h"
#include "shell/csv_trace.h"
#include "shell/exit_codes.h"
#include "shell/run_report.h"
#include "shell/start_inputs.h"
#include "shell/station_file.h"
#include "shell/station_io.h"
#ifdef ORBIVEX_HAVE_EPHEMERIS
#include <chrono>

#include "emeschedule/schedule_screen.h"
#include "ephemeris/moon.h"
#include "ephemeris/place.h"
#include "ephemeris/utc_time.h"
#include "schedule/schedule.h"
#include "shell/moon_inputs.h"
#include "shell/schedule_csv.h"
#include "shell/schedule_speech.h"
#endif

namespace orbivex {

namespace {

// A key script of this size is millions of keys: larger is no script.
constexpr std::size_t kMaxKeyScriptBytes = 16 * kMiB;

int fail(const std::string& message) {
  std::cerr << "orbivex: " << message << "\n";
  return kExitBadCommandLine;
}

// "FILE is not a regular file", "FILE cannot be read: ...", but
// "FILE: not JSON ...": a reason about the file itself reads as a sentence.
std::string fileError(const std::string& shownName, const std::string& error) {
  const bool aboutTheFile = error.rfind("is ", 0) == 0 || error.rfind("cannot ", 0) == 0;
  return shownName + (aboutTheFile ? " " : ": ") + error;
}

// Saves the station after a plain end: only when the user changed an input
// (or there was no file yet), and never over a file that changed on disk
// since it was loaded. False when it could not be saved; the inputs are then
// on standard error.
bool saveStation(const Options& options, const LoadedStation& loaded, const FieldState& fromFile,
                 const Calculator& calculator) {
  StationRun run;
  run.file = loaded.exists ? &loaded.station : nullptr;
  run.fromFile = fromFile;
  run.atFirstKey = calculator.fieldsAtFirstKey();
  run.atEnd = calculator.fields();
  run.calcAtEnd = calculator.calc();
  run.userStoredInput = calculator.userStoredInput();
  std::string text;
  std::string error;
  const std::string name = escapedText(options.station, kShownPathLength);
  std::string problem;
  switch (saveStationAfterRun(options.station, loaded, run, text, error)) {
    case StationSave::NothingChanged:
    case StationSave::Saved:
      return true;
    case StationSave::ChangedOnDisk:
      problem = name + " changed on disk since it was loaded and is not overwritten";
      break;
    case StationSave::Failed:
      // The file is as it was; the station is not lost either.
      problem = "cannot save the station to " + name + ": " + error;
      break;
  }
  std::cerr << "orbivex: " << problem << "; its inputs were:\n" << text;
  return false;
}

bool writeTextFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
  out.close();
  return static_cast<bool>(out);
}

// The keys of --keys and --keys-file (line breaks in the file left out), or
// the reason they cannot be had.
std::string readKeyScript(const Options& options, KeyScript& script) {
  std::string notation = options.keys;
  if (!options.keysFile.empty()) {
    const std::string name = escapedText(options.keysFile, kShownPathLength);
    const InputFile file = readInputFile(options.keysFile, kMaxKeyScriptBytes);
    if (file.outcome == InputFile::Outcome::Missing) return "cannot read the key script " + name + ": no such file";
    if (file.outcome == InputFile::Outcome::Refused) return fileError("the key script " + name, file.error);
    for (char c : file.bytes)
      if (c != '\n' && c != '\r') notation += c;
  }
  script = parseKeyScript(notation);
  return script.error;
}

// --screenshot, --text and --report of the screen the run stopped on; false
// when one could not be written (said on standard error).
bool writeScreenOutputs(const Options& options, const Calculator& calculator, const Platform& platform) {
  const struct {
    const std::string& path;
    std::function<bool(const std::string&)> write;
  } outputs[] = {
      {options.screenshot, [&](const std::string& path) { return writePicturePng(platform.vga(), path); }},
      {options.text, [&](const std::string& path) { return writeTextFile(path, screenTextUtf8(platform.vga())); }},
      {options.report,
       [&](const std::string& path) { return writeTextFile(path, stateReportJson(calculator, platform)); }},
  };
  bool written = true;
  for (const auto& output : outputs) {
    if (output.path.empty() || output.write(output.path)) continue;
    std::cerr << "orbivex: cannot write " << escapedText(output.path, kShownPathLength) << "\n";
    written = false;
  }
  return written;
}

}  // namespace

// What the run reads before the back end opens and keeps to its end.
struct ProgramRun::Parts {
  Options options;
  KeyScript script;
  InputSet startInputs;  // the station's and the Moon's, committed before the first key
  std::optional<LoadedStation> station;
  FieldState stationFromFile;  // the start with the station file's inputs alone
  FieldState startFields;      // the start with all of them
  double startJulianDay = 0.0;
  std::optional<MoonTraceColumns> traceMoon;
  std::string echoLine;
  std::function<std::string(const FieldValues&)> echoAtEnd;
#ifdef ORBIVEX_HAVE_EPHEMERIS
  std::optional<ScheduleRequest> schedule;
  ScheduleHeading scheduleHeading;
  ScheduleScreenState scheduleScreen;
#endif
  CsvTrace trace;

  std::string gatherStartInputs();
#ifdef ORBIVEX_HAVE_EPHEMERIS
  std::string gatherSchedule();
  // F6: the schedule of the two stations for the values in use.
  void showSchedule(Display& display, const FieldState& fields, Announcer& announcer);
#endif
  // The end of the run: the Moon's line again if it changed, the trace
  // closed, the station saved, the screen's outputs. False when one of them
  // could not be written (said on standard error).
  bool writeAfterRun(const Calculator& calculator, const Platform& platform, int announceError);
};

ProgramRun::ProgramRun(const Options& options) : parts_(std::make_unique<Parts>()) { parts_->options = options; }

ProgramRun::~ProgramRun() = default;

const std::vector<ScriptEvent>& ProgramRun::scriptedKeys() const { return parts_->script.events; }

// The inputs of --station and --moon, checked the way the program will
// commit them, before anything is shown. An empty string when all is well,
// else the error. `stationFromFile` receives the start-up state with the
// file's inputs alone, `startFields` the one with all of them.
// With --moon, `echoLine` receives the echo-Doppler line of the start and
// `echoAtEnd` what makes it again from the values the screen has then.
std::string ProgramRun::Parts::gatherStartInputs() {
  const std::string stationName = escapedText(options.station, kShownPathLength);
  if (!options.station.empty()) {
    std::string error;
    station = loadStationFile(options.station, error);
    if (!station) return fileError(stationName, error);
    startInputs = station->station.inputs;
  }
#ifdef ORBIVEX_HAVE_EPHEMERIS
  std::optional<MoonView> view;
#endif
  // The schedule's DX station needs the time as well, with or without the
  // Moon's inputs.
  const bool dxGiven = !options.dx.empty() || (station && station->station.dxPlace);
  if (!options.moon.empty() || !options.at.empty() || dxGiven) {
#ifdef ORBIVEX_HAVE_EPHEMERIS
    if (options.moon.empty() && !dxGiven) return "--at needs --moon";
    std::string error;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const double nowJulianDay = julianDayFromUnixSeconds(std::chrono::duration<double>(now).count());
    startJulianDay = nowJulianDay;
    if (!options.at.empty()) {
      const std::optional<double> when = parseUtcTime(options.at, error);
      if (!when) return "--at: " + escapedMessage(error, options.at);
      startJulianDay = *when;
    }
    if (const std::string note = ephemerisRangeNote(startJulianDay, nowJulianDay); !note.empty())
      std::cerr << "orbivex: --at: " << note << "\n";
#else
    return "this build has no Moon ephemeris (--moon, --at, --dx)";
#endif
  }
  if (!options.moon.empty()) {
#ifdef ORBIVEX_HAVE_EPHEMERIS
    std::string error;
    const std::optional<GeoPosition> place = parsePlace(options.moon, error);
    if (!place) return "--moon: " + escapedMessage(error, options.moon);
    view = moonView(*place, startJulianDay);
    traceMoon =
        MoonTraceColumns{utcText(startJulianDay), [moon = *view](double mhz) { return echoDopplerHz(moon, mhz); }};
    std::vector<std::string> notes;
    const InputSet moon = moonInputs(*view, notes);
    for (const std::string& note : notes) std::cerr << "orbivex: --moon: " << note << "\n";
    startInputs.values.insert(startInputs.values.end(), moon.values.begin(), moon.values.end());
#else
    return "this build has no Moon ephemeris (--moon, --at)";
#endif
  }
  const std::string source = options.station.empty() ? std::string("--moon") : stationName;
  if (const std::string problem = dryRunStartInputs(startInputs, startFields); !problem.empty())
    return source + ": " + problem;
  // What the file alone gives: the values written back for every input the
  // user leaves alone (never a --moon value).
  if (station) {
    if (const std::string problem = dryRunStartInputs(station->station.inputs, stationFromFile); !problem.empty())
      return source + ": " + problem;
  }
#ifdef ORBIVEX_HAVE_EPHEMERIS
  if (view) {
    echoLine = dopplerComparison(*view, startFields.fieldValues);
    echoAtEnd = [moon = *view](const FieldValues& values) { return dopplerComparison(moon, values); };
    std::cerr << "orbivex: --moon: " << echoLine << "\n";
  }
#endif
  return "";
}

#ifdef ORBIVEX_HAVE_EPHEMERIS
// The EME schedule's two stations (--moon or the station file's "place",
// --dx or its "dxPlace"), its start and span; nothing when no DX station is
// named. An empty string when all is well, else the error.
std::string ProgramRun::Parts::gatherSchedule() {
  const StationDocument* file = station ? &station->station : nullptr;
  const std::string home = !options.moon.empty() ? options.moon : file && file->place ? *file->place : "";
  const std::string dx = !options.dx.empty() ? options.dx : file && file->dxPlace ? *file->dxPlace : "";
  const char* homeSource = !options.moon.empty() ? "--moon" : "the station's \"place\"";
  const char* dxSource = !options.dx.empty() ? "--dx" : "the station's \"dxPlace\"";
  if (dx.empty()) {
    if (!options.schedule.empty())
      return "--schedule needs a DX station: --dx PLACE or \"dxPlace\" in the station file";
    return "";
  }
  if (home.empty())
    return std::string(dxSource) + " needs the home station's place: --moon PLACE or \"place\" in the station file";
  std::string error;
  const std::optional<GeoPosition> homePlace = parsePlace(home, error);
  if (!homePlace) return std::string(homeSource) + ": " + escapedMessage(error, home);
  const std::optional<GeoPosition> dxPlace = parsePlace(dx, error);
  if (!dxPlace) return std::string(dxSource) + ": " + escapedMessage(error, dx);
  ScheduleRequest r;
  r.home = *homePlace;
  r.dx = *dxPlace;
  r.startJulianDay = startJulianDay;
  r.spanHours = options.spanHours;
  r.stepMinutes = options.stepMinutes;
  r.homeMinimumElevation = options.homeMinimumElevation;
  r.dxMinimumElevation = options.dxMinimumElevation;
  schedule = r;
  scheduleHeading.home = escapedText(home, 12);
  scheduleHeading.dx = escapedText(dx, 12);
  scheduleHeading.homeMinimumElevation = r.homeMinimumElevation;
  scheduleHeading.dxMinimumElevation = r.dxMinimumElevation;
  scheduleHeading.stepMinutes = r.stepMinutes;
  return "";
}
#endif

std::optional<int> ProgramRun::prepare() {
  Parts& p = *parts_;
  const Options& options = p.options;
  if (const std::string error = readKeyScript(options, p.script); !error.empty()) return fail(error);
  if (const std::string error = p.gatherStartInputs(); !error.empty()) return fail(error);
#ifdef ORBIVEX_HAVE_EPHEMERIS
  if (const std::string error = p.gatherSchedule(); !error.empty()) return fail(error);
  if (!options.schedule.empty()) {
    // The table of the start's inputs, and nothing else.
    p.schedule->budget = p.startFields.fieldValues;
    p.schedule->antennaType = p.startFields.antennaType;
    std::string error;
    if (!writeScheduleCsv(options.schedule, buildSchedule(*p.schedule), error)) {
      std::cerr << "orbivex: cannot write " << escapedText(options.schedule, kShownPathLength) << ": " << error << "\n";
      return kExitOutputFailed;
    }
    return kExitNormal;
  }
#else
  if (!options.dx.empty() || !options.schedule.empty())
    return fail("this build has no Moon ephemeris (--dx, --schedule)");
#endif
  if (!options.csv.empty()) {
    std::string error;
    if (!p.trace.open(options.csv, error, p.traceMoon)) {
      std::cerr << "orbivex: cannot write " << escapedText(options.csv, kShownPathLength) << ": " << error << "\n";
      return kExitOutputFailed;
    }
  }
  return std::nullopt;
}

int ProgramRun::run(Platform& platform) {
  Parts& p = *parts_;
  const Options& options = p.options;
  // Each announcement is one line of standard output, sent at once, so that
  // a speech synthesiser reading the pipe keeps up with the keys. A help
  // page just opened or turned follows its sentence line by line.
  // The first failure to write them (a full disk, a reader gone) is
  // reported when the run ends; the calculator goes on to save the station.
  int announceError = 0;
  Announcer announcer([&announceError](const Announcement& a) {
    if (announceError != 0) return;
    errno = 0;
    std::cout << a.sentence << "\n";
    if (a.pageIsNew)
      for (const std::string& line : a.page)
        if (!line.empty()) std::cout << line << "\n";
    std::cout.flush();
    if (!std::cout) announceError = errno != 0 ? errno : EIO;
  });
  Calculator calculator(platform);
  calculator.setStartInputs(p.startInputs);
#ifdef ORBIVEX_HAVE_EPHEMERIS
  if (p.schedule)
    calculator.setScheduleOpener(
        [&p, &announcer](Display& display, const FieldState& fields) { p.showSchedule(display, fields, announcer); });
#endif
  if (options.pageHelp) calculator.setHelpEdition(HelpEdition::Page);
  if (options.announce) calculator.setAnnouncer(&announcer);
  if (!options.csv.empty() || options.announce)
    calculator.setRecalculationObserver([&](const FieldState& fields, const CalcState& calc, Recalculation why) {
      if (!options.csv.empty()) p.trace.row(fields, calc, why);
      if (options.announce) announcer.recalculated(fields, calc);
    });
  const int status = calculator.run(options.colourArgs);
  const bool written = p.writeAfterRun(calculator, platform, announceError);
  if (status != 0) return status;
  return written ? kExitNormal : kExitOutputFailed;
}

#ifdef ORBIVEX_HAVE_EPHEMERIS
void ProgramRun::Parts::showSchedule(Display& display, const FieldState& fields, Announcer& announcer) {
  // The values in use, over two weeks at the most.
  ScheduleRequest r = *schedule;
  r.budget = fields.fieldValues;
  r.antennaType = fields.antennaType;
  r.spanHours = std::min(r.spanHours, kScheduleScreenMaxHours);
  ScheduleHeading h = scheduleHeading;
  h.frequencyMHz = fields.fieldValues[field::kFrequency];
  h.spanHours = r.spanHours;
  ScheduleSpeech speech(announcer);
  orbivex::showSchedule(display, scheduleScreen, buildSchedule(r), h, options.announce ? &speech : nullptr);
}
#endif

bool ProgramRun::Parts::writeAfterRun(const Calculator& calculator, const Platform& platform, int announceError) {
  // Keys that changed the frequency or the Doppler inputs change the line:
  // it is said again for the values the screen ends with.
  if (echoAtEnd) {
    if (const std::string line = echoAtEnd(calculator.fields().fieldValues); line != echoLine)
      std::cerr << "orbivex: --moon: at the end of the run: " << line << "\n";
  }
  bool written = true;
  if (std::string error; !options.csv.empty() && !trace.close(error)) {
    // The trace replaces a file whole or not at all.
    const bool replaced = options.csv != CsvTrace::kStandardOutput && !writesInPlace(options.csv);
    std::cerr << "orbivex: cannot write " << escapedText(options.csv, kShownPathLength) << ": " << error
              << (replaced ? " (a file of that name is left as it was)" : "") << "\n";
    written = false;
  }
  if (announceError != 0) {
    std::cerr << "orbivex: cannot write the announcements to standard output: " << std::strerror(announceError) << "\n";
    written = false;
  }
  if (station && calculator.endedByUser() && !saveStation(options, *station, stationFromFile, calculator))
    written = false;
  if (!writeScreenOutputs(options, calculator, platform)) written = false;
  return written;
}

}  // namespace orbivex
