// SPDX-License-Identifier: GPL-2.0-or-later
// The sentences as a speech synthesiser says them. Sessions that visit
// every field, both screens, the help and the ends of the program collect
// every sentence said without being asked for; Debian's espeak-ng then
// says how long each takes at its default rate, and how it would read each
// word: a word meant as a word must not come out letter by letter, an
// abbreviation meant letter by letter must.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "announce/announcer.h"
#include "fields/field_names.h"
#include "headless/headless_platform.h"
#include "shell/calculator.h"
#ifdef ORBIVEX_HAVE_EPHEMERIS
#include "emeschedule/schedule_screen.h"
#include "ephemeris/place.h"
#include "ephemeris/utc_time.h"
#include "schedule/schedule.h"
#include "shell/schedule_speech.h"
#endif

namespace orbivex::testing {
namespace {

// The longest a sentence the program says by itself may take.
constexpr double kBudgetSeconds = 12.0;

// The EME schedule of a real pair on F6, said as the program says it, over
// `spanHours` from 2026 December 22, 18:00 UTC.
struct SchedulePair {
  double spanHours = 168;
};

struct Session {
  explicit Session(const std::string& keys, std::optional<FaultInjection> fault = {},
                   std::optional<SchedulePair> pair = {}) {
    platform.setEchoConsole(false);
    if (fault) calc.injectFault(*fault);
#ifdef ORBIVEX_HAVE_EPHEMERIS
    if (pair) {
      std::string error;
      request.home = parsePlace("JO01ab", error).value();
      request.dx = parsePlace("FN42aa", error).value();
      request.startJulianDay = parseUtcTime("2026-12-22T18:00Z", error).value();
      request.spanHours = pair->spanHours;
      heading = {"JO01ab", "FN42aa", 0.0, request.spanHours, request.stepMinutes, 0.0, 0.0};
      calc.setScheduleOpener([this](Display& display, const FieldState& fields) {
        ScheduleRequest r = request;
        r.budget = fields.fieldValues;
        r.antennaType = fields.antennaType;
        ScheduleHeading h = heading;
        h.frequencyMHz = fields.fieldValues[field::kFrequency];
        ScheduleSpeech speech(announcer);
        showSchedule(display, scheduleState, buildSchedule(r), h, &speech);
      });
    }
#else
    (void)pair;
#endif
    calc.setAnnouncer(&announcer);
    calc.setRecalculationObserver(
        [this](const FieldState& f, const CalcState& c, Recalculation) { announcer.recalculated(f, c); });
    EXPECT_TRUE(platform.addScript(keys)) << keys;
    calc.run({});
  }
  HeadlessPlatform platform;
  Calculator calc{platform};
  std::vector<Announcement> heard;
  Announcer announcer{[this](const Announcement& a) { heard.push_back(a); }};
#ifdef ORBIVEX_HAVE_EPHEMERIS
  ScheduleRequest request;
  ScheduleHeading heading;
  ScheduleScreenState scheduleState;
#endif
};

// An entry typed over the whole field from its first cell.
std::string entry(char letter, const std::string& value) {
  return std::string(1, letter) + "<Home>" + value + std::string(6 - std::min<std::size_t>(6, value.size()), ' ') +
         "<Enter>";
}

// Every sentence the sessions hear unasked, once each; the help's page
// lines are the page itself and are not sentences.
std::set<std::string> automaticSentences() {
  const std::string yagi = "<F3>" + entry('F', "144") + entry('H', "0.5") + entry('J', "20") + entry('R', "4") +
                           entry('T', "4") + entry('B', "2.5") + entry('W', "500") + entry('D', "300");
  const std::string dish = "<F2>" + entry('F', "1296") + entry('H', "0.35") + entry('J', "25") + entry('R', "3") +
                           entry('T', "3") + entry('B', "0.05") + entry('W', "300") + entry('G', "0.2") +
                           entry('M', "370000") + entry('A', "30") + entry('C', "-20");
  std::string everyField;
  for (char c : std::string("GCHJKLNXYZARTBFPWDMhlyrt")) everyField += std::string(1, c) + "<Ins><Ins>";
  for (int i = 0; i < 26; ++i) everyField += "<Down>";
  const std::string other = "<F4>" + entry('r', "30") + entry('t', "25") + entry('F', "50000") + "<F2><F3>";
  const std::string doppler = "<F5>30<Enter><Down>-20<Enter><Down>45<Enter><Down>12<Enter><Down><Down>9<F8><Esc>";
  const std::string help = "<F1> <Down><Up><PgUp><PgDn><PgDn><PgDn><PgDn><PgDn> w<Esc>";
  const std::string refusals = "F99999<Enter>W1E3   <Enter>W0.002 <Enter>" + entry('M', "1") + entry('D', "1E12") +
                               "P1.2.3<Enter><F9><F10><F11><F12>F1<F5>1<Esc>";
  std::set<std::string> said;
  auto collect = [&said](const Session& s) {
    for (const Announcement& a : s.heard)
      if (!a.onRequest) said.insert(a.sentence);
  };
  for (const std::string& keys : {yagi, dish, everyField, other, doppler, help, refusals, std::string("F1<A-X>")})
    collect(Session(keys));
  collect(Session(entry('F', "432"), FaultInjection{Step::Cascade, FaultKind::DivideByZero}));
#ifdef ORBIVEX_HAVE_EPHEMERIS
  // The schedule screen: opening, rows, pages, both ends, the days, back.
  collect(Session("<F6><Down><Up><PgDn><PgDn> <PgUp><Up><PgUp>d<Down><PgDn>d<Esc>", {}, SchedulePair{}));
  collect(Session(entry('F', "144") + "<F6><Down><PgDn><Down><Down> <Up>d<F8><Esc>", {}, SchedulePair{4}));
  collect(Session("<F6>", {}, SchedulePair{1}));  // no mutual window
#endif
  return said;
}

std::string run(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

// Text for a shell's single quotes.
std::string quoted(const std::string& text) {
  std::string q = "'";
  for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// How long espeak-ng takes to say `sentence` at its default rate: the
// length of the WAV file it writes.
double secondsToSay(const std::string& sentence, const std::string& wav) {
  run(std::string(ESPEAK_NG) + " -w " + wav + " -- " + quoted(sentence) + " 2>&1");
  std::ifstream in(wav, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto le = [&bytes](std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
  };
  if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0) return -1;
  const std::uint32_t bytesPerSecond = le(28, 4);
  const std::size_t data = bytes.find("data", 12);
  if (bytesPerSecond == 0 || data == std::string::npos) return -1;
  // The stream's own length: a file written to its end has the true size.
  return static_cast<double>(bytes.size() - (data + 8)) / bytesPerSecond;
}

TEST(Speech, NoSentenceSaidUnaskedTakesLongerThanItsBudget) {
  const std::set<std::string> said = automaticSentences();
  ASSERT_GT(said.size(), 100u);  // every kind of sentence is among them
  const std::string wav = ::testing::TempDir() + "orbivex-speech.wav";
  double longest = 0;
  std::string longestSentence;
  for (const std::string& s : said) {
    const double seconds = secondsToSay(s, wav);
    ASSERT_GT(seconds, 0) << "espeak-ng wrote no sound for: " << s;
    EXPECT_LE(seconds, kBudgetSeconds) << s;
    if (seconds > longest) {
      longest = seconds;
      longestSentence = s;
    }
  }
  std::remove(wav.c_str());
  std::printf("longest of %zu sentences: %.1f s: %s\n", said.size(), longest, longestSentence.c_str());
}

// espeak-ng's phonemes for a text, without the stress and pause marks
// that tell a word from letters said one after the other.
std::string phonemes(const std::string& text) {
  std::string out;
  for (char c : run(std::string(ESPEAK_NG) + " -q -x -- " + quoted(text)))
    if (std::string_view("',;-_!% \n").find(c) == std::string_view::npos) out += c;
  return out;
}

std::string spelled(const std::string& word) {
  std::string letters;
  for (char c : word) {
    if (!letters.empty()) letters += ' ';
    letters += c;
  }
  return letters;
}

TEST(Speech, WordsAreSaidAsWordsAndAbbreviationsLetterByLetter) {
  // Every word the sentences can hold: the spoken words' table, the field
  // and antenna names, and the words of every sentence heard.
  std::set<std::string> texts;
  for (const SpokenWord& w : spokenWords()) texts.insert(std::string(w.said));
  for (FieldId f = field::kFirstField; f <= field::kLastField; ++f) texts.insert(std::string(fieldName(f).words));
  for (AntennaType t : {AntennaType::Dish, AntennaType::Yagi, AntennaType::Other})
    texts.insert(std::string(antennaTypeWords(t)));
  for (const std::string& s : automaticSentences()) texts.insert(s);
  std::set<std::string> words;
  for (const std::string& text : texts) {
    std::string word;
    for (std::size_t i = 0; i <= text.size(); ++i) {
      const char c = i < text.size() ? text[i] : ' ';
      if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
        word += c;
        continue;
      }
      // A word glued to digits or dots (a typed "1E3", "ORBI-VEX.DOC") is no word of the sentences' own.
      const bool glued = c != ' ' && c != ',' && c != ':';
      if (!word.empty() && !glued && (i == word.size() || text[i - word.size() - 1] == ' ')) words.insert(word);
      word.clear();
    }
  }
  ASSERT_GT(words.size(), 50u);
  for (const std::string& w : words) {
    const bool letters = w == "dB" || std::all_of(w.begin(), w.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    if (letters) {
      EXPECT_EQ(phonemes(w), phonemes(spelled(w))) << "\"" << w << "\" is not said letter by letter";
    } else if (w.size() > 1) {
      EXPECT_NE(phonemes(w), phonemes(spelled(w))) << "\"" << w << "\" is spelled where a word is meant";
    }
  }
}

TEST(Speech, NotationsKeepTheirMinusAndTheirRange) {
  // A power of ten with its minus, a range's "to": said, not lost.
  EXPECT_EQ(Announcer::spokenText("2E-3"), "2 " + std::string(kSpokenExponent) + " minus 3");
  EXPECT_NE(phonemes(Announcer::spokenText("2E-3")).find(phonemes("minus 3")), std::string::npos);
  EXPECT_EQ(phonemes(Announcer::spokenText("358320 - 407160")), phonemes("358320 to 407160"));
  EXPECT_NE(phonemes(Announcer::spokenText("-273")).find(phonemes("minus")), std::string::npos);
}

}  // namespace
}  // namespace orbivex::testing
