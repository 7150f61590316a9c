// SPDX-License-Identifier: GPL-2.0-or-later
#include "display/platform/web/web_storage.h"

#include <emscripten.h>

#include <string>

namespace orbivex {

namespace {

// The stored text's length in UTF-8 bytes, or -1 when there is none.
EM_JS(int, jsStoredLength, (const char* key), {
  try {
    const text = window.localStorage.getItem(UTF8ToString(key));
    return text === null ? -1 : lengthBytesUTF8(text);
  } catch (e) {
    return -1;
  }
});

// Copies the stored text into `buffer` of `size` bytes (with its final 0).
EM_JS(void, jsCopyStored, (const char* key, char* buffer, int size), {
  try {
    stringToUTF8(window.localStorage.getItem(UTF8ToString(key)) || "", buffer, size);
  } catch (e) {
    HEAPU8[buffer] = 0;
  }
});

EM_JS(int, jsStore, (const char* key, const char* text), {
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
    return 1;
  } catch (e) {
    return 0;
  }
});

}  // namespace

std::string loadStoredText(const std::string& key) {
  const int length = jsStoredLength(key.c_str());
  if (length <= 0) return {};
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  jsCopyStored(key.c_str(), text.data(), length + 1);
  text.resize(std::char_traits<char>::length(text.c_str()));
  return text;
}

bool storeText(const std::string& key, const std::string& text) { return jsStore(key.c_str(), text.c_str()) != 0; }

}  // namespace orbivex
