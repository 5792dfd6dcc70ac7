#include "base/TextLines.h"

#include <algorithm>

namespace kvx {

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  // Counted first, so the list is allocated once; a file of bare CRs just grows it as it goes.
  lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  ForEachLine(text, [&](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::size_t size = 0;
  for (const std::string& l : lines) size += l.size() + 2;
  std::string out;
  out.reserve(size);
  for (const std::string& l : lines) {
    out += l;
    out += "\r\n";
  }
  return out;
}

}  // namespace kvx
