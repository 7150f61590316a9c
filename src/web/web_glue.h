// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The calls into the page, written in JavaScript in web/library_orbivex.js
// (linked with --js-library); what each does and answers is said there.
// Only the browser back end's sources include this.

extern "C" {

// Time. jsSleep yields to the browser (an asyncify import).
void jsSleep(double millis, int wakeOnKey);
void jsWake();

// Status for the page and the tests; the end; a console line; Alt+Enter.
void jsReportKeys(double events, double seen);
void jsEnded();
void jsMessage(const char* text, int length);
void jsToggleFullscreen();

// The help export as a download: 0 when the browser refused.
int jsDownload(const char* name, const void* data, int size);

// The canvas.
int jsOpenCanvas(int width, int height, int borderX, int borderY);
void jsPutRectangle(const void* frame, int frameWidth, int frameHeight, int x, int y, int width, int height);
void jsFramePresented(double frames, int red, int green, int blue, int borderChanged);

// The tone.
void jsAudioOpen();
void jsAudioResume();
void jsToneStart(double hz, double gainOfFullScale);
void jsToneStop(double heldSeconds, double gapSeconds);

// The page's storage.
int jsStoredLength(const char* key);
void jsCopyStored(const char* key, char* buffer, int size);
int jsStore(const char* key, const char* text);

// The page's Moon request, its ephemeris and the answer shown.
int jsMoonRequestLength(int which);
void jsCopyMoonRequest(int which, char* buffer, int size);
double jsTakeMoonRequest();
// `members` names what `out` receives, in order (kPageMoonMembers).
int jsMoonAt(double latitude, double longitude, double julianDay, const char* members, double* out, char* error,
             int size);
void jsMoonOutcome(const char* lines, int filled, const double* stored, int count);
// The schedule's places and time as the page's boxes hold them, and the
// Moon's track from the page's ephemeris.
int jsSchedulePlacesLength();
double jsCopySchedulePlaces(char* buffer, int size);
int jsMoonTrack(double firstJulianDay, double stepDays, int count, double* out, char* error, int size);

// A sentence for the page's screen reader, with the help page's lines.
void jsAnnounce(const char* sentence, const char* page, int pageIsNew);
}
