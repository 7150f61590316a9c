// SPDX-License-Identifier: GPL-2.0-or-later
#include "web/web_storage.h"

#include <string>

#include "web/web_glue.h"

namespace orbivex {

// Takes the length, then a copy with one byte more for the closing zero. A missing text and an
// empty one look the same to the caller.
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
