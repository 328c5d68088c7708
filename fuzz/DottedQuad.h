#pragma once

#include <string_view>

namespace fuzzing {

// The dotted IPv4 address as the port classification accepts it: 7 to 15
// units, not beginning with 0, four groups of one to three ASCII digits
// joined by three dots, each group at most 255. Written apart from the
// library, by splitting at the dots, so that the two can be compared.
inline bool IsDottedQuad(std::u16string_view text) {
  if (text.size() < 7 || text.size() > 15 || text.front() == u'0') {
    return false;
  }
  int groups = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = text.find(u'.', start);
    const std::u16string_view group =
        text.substr(start, dot == std::u16string_view::npos ? dot : dot - start);
    if (group.empty() || group.size() > 3) {
      return false;
    }
    int value = 0;
    for (const char16_t c : group) {
      if (c < u'0' || c > u'9') {
        return false;
      }
      value = value * 10 + (c - u'0');
    }
    if (value > 255) {
      return false;
    }
    ++groups;
    if (dot == std::u16string_view::npos) {
      return groups == 4;
    }
    start = dot + 1;
  }
}

}  // namespace fuzzing
