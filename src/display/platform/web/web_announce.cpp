#include "display/platform/web/web_announce.h"

#include <emscripten.h>

namespace orbivex {

namespace {

// The page's script takes the lines of the page as one text, one line to
// each line break; a page without the script ignores them.
// clang-format off
EM_JS(void, jsAnnounce, (const char* sentence, const char* page, int pageIsNew), {
  if (typeof Module.onOrbivexAnnounce !== 'function') return;
  const text = UTF8ToString(page);
  Module.onOrbivexAnnounce(UTF8ToString(sentence), text === '' ? [] : text.split('\n'), pageIsNew !== 0);
});
// clang-format on

}  // namespace

void sendAnnouncement(const std::string& sentence, const std::vector<std::string>& page, bool pageIsNew) {
  std::string lines;
  for (const std::string& line : page) {
    if (!lines.empty()) lines += '\n';
    lines += line;
  }
  jsAnnounce(sentence.c_str(), lines.c_str(), pageIsNew ? 1 : 0);
}

}  // namespace orbivex
