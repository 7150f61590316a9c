#pragma once
// Scripted keystrokes: the notation that --keys and --keys-file take.
// Plain characters are keystrokes with their US-keyboard scan codes; named
// keys go in angle brackets (<Enter>, <F5>, <A-x>, <RShift>, <wait:250>, ...).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "display/platform/platform.h"

namespace orbivex {

struct ScriptEvent {
  enum class Kind : std::uint8_t {
    Key,         // a keystroke into the buffer
    Wait,        // the clock moves `millis` while the program waits
    Hold,        // `shiftBits` held for one poll of the extended shift states
    Controller,  // the controller's last byte is `controllerByte` for one poll
  };
  Kind kind = Kind::Key;
  KeyCode key{};
  std::uint32_t millis = 0;
  std::uint16_t shiftBits = 0;
  std::uint8_t controllerByte = 0;
};

struct KeyScript {
  std::vector<ScriptEvent> events;
  std::string error;  // empty when the whole text was understood
};

// Parses the notation; on the first unknown name or unclosed '<' the result
// holds an error naming it and the events parsed so far must not be used.
KeyScript parseKeyScript(std::string_view text);

// The keystroke a plain character gives on a US keyboard, if any.
std::optional<KeyCode> keystrokeForCharacter(unsigned char ch);

}  // namespace orbivex
