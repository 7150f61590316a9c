// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The names under which the page keeps things in the browser's local
// storage. The page's own scripts need the same names (its "start from the
// defaults" forgets the kept station): the browser build writes them from
// this file into storage_keys.js, so every line below must keep the form
// `inline constexpr const char* kNameKey = "text";`.

namespace orbivex {

// The station, in the format of the station files.
inline constexpr const char* kStationKey = "orbivex-station";
// A kept station that did not load, set aside rather than lost.
inline constexpr const char* kRejectedStationKey = "orbivex-station-rejected";
// The Moon's place and the schedule's DX place as last typed on the key
// line; only the page's script reads and writes them.
inline constexpr const char* kMoonPlaceKey = "orbivex-moon-place";
inline constexpr const char* kMoonDxKey = "orbivex-moon-dx";

}  // namespace orbivex
