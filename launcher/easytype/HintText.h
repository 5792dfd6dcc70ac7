// The hint popup's text: what the line's first word will start, when it names an alias or a
// system alias.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kvx {

class AliasList;
class Platform;
class TSystemAlias;

// Interface text by key (`aliashint`, `sysaliashint`).
using TextLookup = std::function<std::string(std::string_view key)>;

// One block per matching alias, in file order ("\r" between lines): the `aliashint` text and the
// target in single quotes, then the comment when there is one. Only when no alias matches, the
// `sysaliashint` text and the matching system alias's program. Empty when nothing matches: the
// hint is hidden then. Names match exactly, or case-free unless `caseSensitive`.
std::string ComposeHintText(std::string_view line, const AliasList& aliases,
                            const TSystemAlias& systemAliases, bool caseSensitive,
                            Platform& platform, const TextLookup& text);

}  // namespace kvx
