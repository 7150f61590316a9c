// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What every fuzz target asserts of a message it is given: one printable
// line, short enough to read. A broken check aborts, which libFuzzer keeps
// as a finding.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace orbivex::fuzz {

inline constexpr std::size_t kLongestMessage = 200;

[[noreturn]] inline void fail(const std::string& what) {
  std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
  std::abort();
}

inline void checkMessage(const std::string& message, const char* where) {
  if (message.size() > kLongestMessage)
    fail(std::string(where) + ": a message of " + std::to_string(message.size()) + " characters");
  for (const char c : message)
    if (c < 0x20 || c > 0x7e)
      fail(std::string(where) + ": byte " + std::to_string(static_cast<unsigned char>(c)) + " in a message");
}

}  // namespace orbivex::fuzz
