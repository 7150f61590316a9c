// SPDX-License-Identifier: GPL-2.0-or-later
#include "web/web_announce.h"

#include "web/web_glue.h"

namespace orbivex {

void sendAnnouncement(const std::string& sentence, const std::vector<std::string>& page, bool pageIsNew) {
  // One line a page line, blank ones too: the page keeps its length.
  std::string lines;
  for (std::size_t i = 0; i < page.size(); ++i) {
    if (i > 0) lines += '\n';
    lines += page[i];
  }
  jsAnnounce(sentence.c_str(), lines.c_str(), pageIsNew ? 1 : 0);
}

}  // namespace orbivex
