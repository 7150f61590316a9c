// SPDX-License-Identifier: GPL-2.0-or-later
#include "web/web_announce.h"

#include "web/web_glue.h"

namespace orbivex {

void sendAnnouncement(const std::string& sentence, const std::vector<std::string>& page, bool pageIsNew) {
  std::string lines;
  for (const std::string& line : page) {
    if (!lines.empty()) lines += '\n';
    lines += line;
  }
  jsAnnounce(sentence.c_str(), lines.c_str(), pageIsNew ? 1 : 0);
}

}  // namespace orbivex
