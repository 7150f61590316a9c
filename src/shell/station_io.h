// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Reading and writing station files on disk.

#include <optional>
#include <string>

#include "fields/input_set.h"

namespace orbivex {

// Loads FILE: nullopt with `error` set on failure; an empty set when FILE
// does not exist (`exists` false).
std::optional<InputSet> loadStationFile(const std::string& path, bool& exists, std::string& error);

// Writes `text` to FILE atomically: a temporary file in the same folder,
// flushed, renamed over it (a symbolic link is replaced, its target never
// written). False with `error` set on failure, and FILE is then as it was.
bool saveStationFile(const std::string& path, const std::string& text, std::string& error);

}  // namespace orbivex
