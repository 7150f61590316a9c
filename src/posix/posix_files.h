#pragma once
// File-system services both back ends share.

#include <cstdint>
#include <string>
#include <string_view>

namespace orbivex {

// Free blocks available to an unprivileged writer on the file system that
// holds `directory` (the stand-in for free clusters); 0 when unknown.
std::uint64_t freeBlocksOf(const std::string& directory);

// Writes `data` to a new file beside `directory`/`name`, flushes it to disk
// and renames it over `name`. On any failure the temporary file is removed,
// an existing `name` is left as it was, and false is returned (errno says
// why). A symbolic link named `name` is itself replaced; its target is never
// written. A regular file replaced keeps its mode (and owner and group where
// the process may set them). Temporary files that a killed run left beside
// `name` are removed first.
bool replaceFileAtomically(const std::string& directory, const std::string& name, std::string_view data);

}  // namespace orbivex
