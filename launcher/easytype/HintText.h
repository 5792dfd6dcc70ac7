// The hint popup's text: what the line's first word will start, when it names an alias or a
// system alias.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

class AliasList;
class LineList;
class Platform;
class TSystemAlias;

// The length of each alias's name (255 for 255 and more), kept between hints and made again when
// the alias list has changed: a hint then looks only at the lines whose name is as long as the
// line's first word. Lower-casing keeps lengths, so no other name can match.
class AliasNameLengths {
 public:
  const std::vector<std::uint8_t>& Of(const LineList& lines);

 private:
  const LineList* list_ = nullptr;
  std::uint64_t revision_ = 0;
  std::vector<std::uint8_t> lengths_;
};

// Interface text by key (`aliashint`, `sysaliashint`).
using TextLookup = std::function<std::string(std::string_view key)>;

// One block per matching alias, in file order ("\r" between lines): the `aliashint` text and the
// target in single quotes, then the comment when there is one. Only when no alias matches, the
// `sysaliashint` text and the matching system alias's program. Empty when nothing matches: the
// hint is hidden then. Names match exactly, or case-free unless `caseSensitive`.
// With `lengths`, the lines are found through the lengths of their names.
std::string ComposeHintText(std::string_view line, const AliasList& aliases,
                            const TSystemAlias& systemAliases, bool caseSensitive,
                            Platform& platform, const TextLookup& text,
                            AliasNameLengths* lengths = nullptr);

}  // namespace kvx
