// SPDX-License-Identifier: GPL-2.0-or-later
// orbivex in the browser: the page's entry point. Builds the calculator on
// the web back end and runs it; the page passes the colour parameters of
// its address (?bg=12&bar=3) as the two words of the command line.

#include <memory>
#include <string>
#include <vector>

#include "announce/announcer.h"
#include "ephemeris/place.h"
#include "main/page_storage.h"
#include "ephemeris/utc_time.h"
#include "platform/outside_text.h"
#include "web/web_announce.h"
#include "web/web_moon.h"
#include "web/web_platform.h"
#include "web/web_storage.h"
#include "shell/calculator.h"
#include "shell/exit_report.h"
#include "shell/moon_inputs.h"
#include "shell/start_inputs.h"
#include "shell/station_file.h"

namespace {

// A C++ exception that nothing inside the program caught: natively such an
// exception ends the process; in a page it would leave a dead picture, so it
// ends the program through the exit report as run-time error
// kExitUncaughtException, like every other run-time error, at a fixed
// address.

// The stored station, checked as a station file is: one that does not load
// (a damaged entry, a value out of its limits) is left out, and the page
// starts from the defaults; the console says why.
orbivex::StationDocument storedStation(orbivex::Platform& platform) {
  using namespace orbivex;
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
std::optional<orbivex::Calculator::InputOffer> moonOffer(const orbivex::MoonRequest& request) {
  using namespace orbivex;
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

}  // namespace

int main(int argc, char** argv) {
  using namespace orbivex;
  const std::vector<std::string> colourArgs(argv + 1, argv + argc);
  std::unique_ptr<Platform> platform = makeWebPlatform();
  Calculator calculator(*platform);
  const StationDocument station = storedStation(*platform);
  calculator.setStartInputs(station.inputs);
  // The help speaks of the page's address, key line and download.
  calculator.setHelpEdition(HelpEdition::Page);
  // The page's live region hears every announcement. It is not drawn, so
  // it changes nothing on the picture; a screen reader is what reads it.
  Announcer announcer([](const Announcement& a) { sendAnnouncement(a.sentence, a.page, a.pageIsNew); });
  calculator.setAnnouncer(&announcer);
  // Kept after every recalculation, so that closing the page loses nothing.
  // The same text a station file of this state holds, the notes kept.
  std::string kept = loadStoredText(kStationKey);
  calculator.setRecalculationObserver([&kept, &announcer, &station](const FieldState& fields, const CalcState& calc,
                                                                    Recalculation) {
    std::string text = stationText(fields, calc, station.notes);
    if (text != kept && storeText(kStationKey, text)) kept = std::move(text);
    announcer.recalculated(fields, calc);
  });
  calculator.setInputSource([]() -> std::optional<Calculator::InputOffer> {
    const std::optional<MoonRequest> request = takeMoonRequest();
    if (!request) return std::nullopt;
    return moonOffer(*request);
  });
  try {
    return calculator.run(colourArgs);
  } catch (...) {
    const bool graphicsReady = platform->vga().videoMode() == VgaAdapter::kGraphicsMode;
    showExitReport(calculator.display(), Termination{kExitUncaughtException, ErrorAddress{}}, graphicsReady);
    return kExitUncaughtException;
  }
}
