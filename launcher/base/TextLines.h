// The lines of a text: where one ends and the next begins, the same everywhere a file's text is
// taken apart or put together.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

// Hands each line of the text to `line` as a view into it: lines end at CR, LF or CR LF; a
// break at the very end adds no empty line. Returns the number of lines.
template <class Line>
std::size_t ForEachLine(std::string_view text, Line line) {
  std::size_t count = 0;
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    const auto lf =
        static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    const char* const stop = lf ? lf : end;
    // A CR ends a line too, alone or before the LF.
    if (const auto cr =
            static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(stop - p)))) {
      line(std::string_view(p, static_cast<std::size_t>(cr - p)));
      p = (cr + 1 < end && cr[1] == '\n') ? cr + 2 : cr + 1;
    } else {
      line(std::string_view(p, static_cast<std::size_t>(stop - p)));
      p = lf ? lf + 1 : end;
    }
    ++count;
  }
  return count;
}
// The same lines as a list.
std::vector<std::string> SplitLines(std::string_view text);
// Joins lines, each followed by CR LF.
std::string JoinLines(const std::vector<std::string>& lines);

}  // namespace kvx
