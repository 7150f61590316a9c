// SPDX-License-Identifier: GPL-2.0-or-later
#include "page/page_run.h"

#include <optional>
#include <string>
#include <vector>

#include "announce/announcer.h"
#include "emeschedule/schedule_screen.h"
#include "ephemeris/place.h"
#include "ephemeris/utc_time.h"
#include "page/page_storage.h"
#include "platform/outside_text.h"
#include "schedule/schedule.h"
#include "shell/calculator.h"
#include "shell/exit_report.h"
#include "shell/moon_inputs.h"
#include "shell/options.h"
#include "shell/schedule_speech.h"
#include "shell/start_inputs.h"
#include "shell/station_file.h"
#include "web/web_announce.h"
#include "web/web_moon.h"
#include "web/web_storage.h"

namespace orbivex {

namespace {

// The stored station, checked as a station file is: one that does not load
// (a damaged entry, a value out of its limits) is left out, and the page
// starts from the defaults; the console says why.
StationDocument storedStation(Platform& platform) {
  const std::string text = loadStoredText(kStationKey);
  if (text.empty()) return {};
  std::string error;
  std::optional<StationDocument> station = parseStationDocument(text, error);
  if (station) {
    FieldState fields;
    error = dryRunStartInputs(station->inputs, fields);
  }
  if (!error.empty()) {
    // The page keeps its station afresh from the first recalculation on; the
    // one refused is set aside rather than lost.
    const bool kept = storeText(kRejectedStationKey, text);
    platform.consoleMessage("orbivex: the stored station is not used: " + error +
                            (kept ? std::string(" (kept as ") + kRejectedStationKey + ")" : std::string()));
    return {};
  }
  return *station;
}

// The five Moon inputs for the page's "Moon now" request: the place and
// the time read as --moon and --at read them, the Moon from the page's
// ephemeris, pulled into the fields' limits as --moon does. A request that
// cannot be read changes nothing: its one line is shown instead.
std::optional<Calculator::InputOffer> moonOffer(const MoonRequest& request) {
  const auto refuse = [](const std::string& line) {
    showMoonOutcome({"Moon not filled in: " + line}, false, {});
    return std::nullopt;
  };
  std::string error;
  if (request.place.empty()) return refuse("give the station's place: a locator (JO01ab) or latitude,longitude");
  const std::optional<GeoPosition> place = parsePlace(request.place, error);
  if (!place) return refuse(escapedMessage(error, request.place));
  double julianDay = julianDayFromUnixSeconds(request.nowUnixSeconds);
  if (!request.time.empty()) {
    const std::optional<double> when = parseUtcTime(request.time, error);
    if (!when) return refuse(escapedMessage(error, request.time));
    julianDay = *when;
  }
  const std::optional<PageMoon> sky = pageMoonAt(place->latitude, place->longitude, julianDay, error);
  if (!sky) return refuse(error);
  MoonView view;
  view.distanceKm = sky->distanceKm;
  view.declination = sky->declination;
  view.hourAngle = sky->hourAngle;
  view.altitude = sky->altitude;
  view.latitudeMagnitude = place->latitude < 0 ? -place->latitude : place->latitude;
  view.dayOfLunarMonth = sky->daysSinceApogee;
  view.lastApogee = julianDay - sky->daysSinceApogee;
  view.rangeRateKmPerSecond = sky->rangeRateKmS;
  std::vector<std::string> notes;
  const std::string far = ephemerisRangeNote(julianDay, julianDayFromUnixSeconds(request.nowUnixSeconds));
  if (!far.empty()) notes.push_back(far);
  Calculator::InputOffer offer;
  offer.inputs = moonInputs(view, notes);
  offer.outcome = [notes, view, fieldsFilled = offer.inputs](const std::string& refusal, const FieldState& now) {
    std::vector<double> stored;
    for (const InputValue& v : fieldsFilled.values) stored.push_back(now.fieldValues[v.field]);
    if (!refusal.empty()) {
      showMoonOutcome({"Moon not filled in: " + refusal}, false, stored);
      return;
    }
    // The screen's formula from the values now in use, beside the
    // ephemeris's own figure, as --moon gives them.
    std::vector<std::string> lines = notes;
    lines.push_back(dopplerComparison(view, now.fieldValues));
    showMoonOutcome(lines, true, stored);
  };
  return offer;
}

// F6: the EME schedule of the page's Place and DX boxes from their UTC time
// (empty: now) over the two weeks the screen shows at most, at the command
// line's default step, with the
// Moon of the page's ephemeris. Places or a time that cannot be read show
// one line under the picture and the main screen stays.
void openPageSchedule(Display& display, const FieldState& fields, ScheduleScreenState& state,
                      ScheduleScreenObserver& observer) {
  const std::optional<SchedulePlaces> places = pageSchedulePlaces();
  if (!places) return;
  const auto refuse = [&](const std::string& line) {
    showMoonOutcome({"Schedule not shown: " + line}, false, {});
    display.errorTone();
  };
  std::string error;
  const std::optional<GeoPosition> home = parsePlace(places->place, error);
  if (!home) return refuse("Place: " + escapedMessage(error, places->place));
  const std::optional<GeoPosition> dx = parsePlace(places->dx, error);
  if (!dx) return refuse("DX: " + escapedMessage(error, places->dx));
  double julianDay = julianDayFromUnixSeconds(places->nowUnixSeconds);
  if (!places->time.empty()) {
    const std::optional<double> when = parseUtcTime(places->time, error);
    if (!when) return refuse("UTC: " + escapedMessage(error, places->time));
    julianDay = *when;
  }
  ScheduleRequest r;
  r.home = *home;
  r.dx = *dx;
  r.startJulianDay = julianDay;
  r.spanHours = kScheduleScreenMaxHours;
  r.stepMinutes = kDefaultStepMinutes;
  r.budget = fields.fieldValues;
  r.antennaType = fields.antennaType;
  MoonTrack track;
  track.stepDays = kMoonTrackStepDays;
  track.firstJulianDay = julianDay - kMoonTrackStepDays;
  const int count = moonTrackNodeCount(julianDay, scheduleEndJulianDay(r));
  const std::optional<std::vector<double>> nodes = pageMoonTrack(track.firstJulianDay, track.stepDays, count, error);
  if (!nodes) return refuse(error);
  for (int i = 0; i < count; ++i) {
    const double* n = nodes->data() + 4 * i;
    track.nodes.push_back({n[0], n[1], n[2], n[3]});
  }
  countSiderealOn(track);
  ScheduleHeading h;
  h.home = escapedText(places->place, 12);
  h.dx = escapedText(places->dx, 12);
  h.frequencyMHz = fields.fieldValues[field::kFrequency];
  h.spanHours = r.spanHours;
  h.stepMinutes = r.stepMinutes;
  showSchedule(display, state, buildSchedule(r, track), h, &observer);
}

}  // namespace

int runPage(Platform& platform, const std::vector<std::string>& colourArgs) {
  Calculator calculator(platform);
  const StationDocument station = storedStation(platform);
  calculator.setStartInputs(station.inputs);
  // The help speaks of the page's address, key line and download.
  calculator.setHelpEdition(HelpEdition::Page);
  // The page's live region hears every announcement. It is not drawn, so
  // it changes nothing on the picture; a screen reader is what reads it.
  Announcer announcer([](const Announcement& a) { sendAnnouncement(a.sentence, a.page, a.pageIsNew); });
  announcer.setExportIsDownload(true);
  calculator.setAnnouncer(&announcer);
  // Kept after every recalculation, so that closing the page loses nothing.
  // The same text a station file of this state holds, its own texts kept.
  std::string kept = loadStoredText(kStationKey);
  calculator.setRecalculationObserver(
      [&kept, &announcer, &station](const FieldState& fields, const CalcState& calc, Recalculation) {
        std::string text = stationText(fields, calc, textsOf(station));
        if (text != kept && storeText(kStationKey, text)) kept = std::move(text);
        announcer.recalculated(fields, calc);
      });
  ScheduleScreenState scheduleScreen;
  ScheduleSpeech scheduleSpeech(announcer);
  calculator.setScheduleOpener([&scheduleScreen, &scheduleSpeech](Display& display, const FieldState& fields) {
    openPageSchedule(display, fields, scheduleScreen, scheduleSpeech);
  });
  calculator.setInputSource([]() -> std::optional<Calculator::InputOffer> {
    const std::optional<MoonRequest> request = takeMoonRequest();
    if (!request) return std::nullopt;
    return moonOffer(*request);
  });
  try {
    return calculator.run(colourArgs);
  } catch (...) {
    // Natively an exception nothing caught ends the process; in a page it
    // would leave a dead picture, so it ends the program through the exit
    // report like every other run-time error.
    const bool graphicsReady = platform.vga().videoMode() == VgaAdapter::kGraphicsMode;
    showExitReport(calculator.display(), Termination{kExitUncaughtException, ErrorAddress{}}, graphicsReady,
                   [&announcer](const ExitReportWords& words) { announcer.ended(words.sentences, words.waitsForKey); });
    return kExitUncaughtException;
  }
}

}  // namespace orbivex
