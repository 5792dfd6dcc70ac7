/*
 * Turns a raw list of shortcuts into a sorted table of names, then answers searches and exact
 * look-ups from it. The constructor does all the filtering and indexing once; Match and Find only
 * read. Entries point at names inside the shortcut vector, so that vector must not grow or change
 * once they are made. Match walks the whole table with a bit mask as a cheap first test, while
 * Find relies on the sort order for a binary search.
 */
#include "ProgramCatalog.h"

#include <algorithm>
#include <array>
#include <set>
#include <tuple>
#include <utility>

namespace startmenu {
namespace {

std::string_view BaseName(std::string_view path) {
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view Extension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

std::string_view Stem(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

bool Holds(std::string_view text, std::string_view word) {
  return text.find(word) != std::string_view::npos;
}

template <std::size_t N>
bool StartsWithAny(std::string_view text, const std::array<std::string_view, N>& starts) {
  return std::any_of(starts.begin(), starts.end(),
                     [text](std::string_view s) { return text.starts_with(s); });
}

template <std::size_t N>
bool HoldsAny(const Shortcut& s, const std::array<std::string_view, N>& words) {
  return std::any_of(words.begin(), words.end(), [&s](std::string_view w) {
    return Holds(s.fileName.lower, w) || Holds(s.localized.lower, w);
  });
}

constexpr std::array<std::string_view, 2> kUninstallWords = {"uninstall", "deinstall"};
constexpr std::array<std::string_view, 5> kReadMeWords = {"readme", "read me", "read_me",
                                                          "liesmich", "lies mich"};

// Two bytes can share a bit: "a" (97) and "!" (33) both set bit 33. A missing bit therefore proves
// a byte absent, but a set bit proves nothing, and Match still has to compare the text.
std::uint64_t Letters(std::string_view text) {
  std::uint64_t bits = 0;
  for (const char c : text) bits |= std::uint64_t{1} << (static_cast<unsigned char>(c) & 63);
  return bits;
}

// Returns a reference into the shortcut, not a copy: the constructor stores its address and
// compares it with that of fileName.
const Name& Shown(const Shortcut& s) {
  return s.localized.text.empty() ? s.fileName : s.localized;
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  // Text of blanks alone must stop here, as substr throws when given npos as its start.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

LeftOut WhyLeftOut(const Shortcut& s) {
  const std::string_view file = BaseName(s.target);
  const std::string_view stem = Stem(file);
  const std::string_view extension = Extension(file);
  // Arguments arrive lower-cased, so "/X" is found too.
  const bool msiRemoval =
      stem == "msiexec" && (Holds(s.arguments, "/x") || Holds(s.arguments, "/uninstall"));
  if (StartsWithAny(stem, std::array<std::string_view, 2>{"unins", "deinst"}) || stem == "unwise" ||
      msiRemoval || HoldsAny(s, kUninstallWords)) {
    return LeftOut::Uninstaller;
  }
  // Tested before the read-me words, so "readme.chm" counts as Help.
  if (extension == ".chm" || extension == ".hlp" || stem == "hh" || stem == "winhlp32") {
    return LeftOut::Help;
  }
  if (StartsWithAny(stem, kReadMeWords) || HoldsAny(s, kReadMeWords)) return LeftOut::ReadMe;
  return LeftOut::No;
}

std::string_view FileNameShown(std::string_view fileName) {
  return Stem(fileName);
}

// Taking the earliest place for each letter is enough, as it leaves the most text for the rest.
// "rb" in "report builder" finds r at 0, then b at 7. Stepping past each hit makes a doubled
// letter need two places.
bool HoldsInOrder(std::string_view text, std::string_view letters) {
  std::size_t at = 0;
  for (const char c : letters) {
    at = text.find(c, at);
    if (at == std::string_view::npos) return false;
    ++at;
  }
  return true;
}

Catalog::Catalog(std::vector<Shortcut> shortcuts) {
  // The set below keeps the first of equal keys, so this order decides which duplicate survives.
  std::stable_sort(shortcuts.begin(), shortcuts.end(),
                   [](const Shortcut& a, const Shortcut& b) { return a.place < b.place; });
  // Decided before anything moves: the keys are views into the shortcuts as given. A shortcut
  // that names no target is one of its own, keyed by what it starts.
  std::vector<bool> keep(shortcuts.size());
  std::set<std::tuple<std::string_view, std::string_view, std::string_view>> seen;
  for (std::size_t i = 0; i < shortcuts.size(); ++i) {
    const Shortcut& s = shortcuts[i];
    if (Shown(s).text.empty() || WhyLeftOut(s) != LeftOut::No) continue;
    // The "\x01" keeps a key made from launch apart from a target of the same text without
    // arguments or folder.
    const auto key =
        s.target.empty()
            ? std::make_tuple(std::string_view(s.launch), std::string_view(),
                              std::string_view("\x01"))
            : std::make_tuple(std::string_view(s.target), std::string_view(s.arguments),
                              std::string_view(s.folder));
    keep[i] = seen.insert(key).second;
  }
  seen.clear();
  for (std::size_t i = 0; i < shortcuts.size(); ++i) {
    if (keep[i]) shortcuts_.push_back(std::move(shortcuts[i]));
  }

  // Starts only after the last push_back: a reallocation would leave the entries' pointers and
  // these views dangling.
  std::set<std::string_view> names;
  for (std::size_t i = 0; i < shortcuts_.size(); ++i) {
    const Shortcut& s = shortcuts_[i];
    const Name& shown = Shown(s);
    if (names.insert(shown.lower).second) {
      entries_.push_back({&shown, Letters(shown.lower), static_cast<std::uint32_t>(i), false});
    }
    // Differing addresses mean the localized name is shown. If both names are equal in lower case,
    // the insert fails and no second entry is made.
    if (&shown != &s.fileName && !s.fileName.lower.empty() &&
        names.insert(s.fileName.lower).second) {
      entries_.push_back(
          {&s.fileName, Letters(s.fileName.lower), static_cast<std::uint32_t>(i), true});
    }
  }
  std::sort(entries_.begin(), entries_.end(),
            [](const Entry& a, const Entry& b) { return a.name->lower < b.name->lower; });
}

void Catalog::Match(std::string_view typedLower, std::vector<const std::string*>& out) const {
  if (typedLower.empty()) return;
  const std::uint64_t wanted = Letters(typedLower);
  for (const Entry& e : entries_) {
    // The mask can reject a name without reading its text.
    if ((e.letters & wanted) != wanted || !HoldsInOrder(e.name->lower, typedLower)) continue;
    // A program whose shown name matches too is offered by that name alone.
    if (e.alternative && HoldsInOrder(Shown(shortcuts_[e.shortcut]).lower, typedLower)) continue;
    // The pointers handed out are good only while this catalog lives, so the caller must hold on
    // to it.
    out.push_back(&e.name->text);
  }
}

const Shortcut* Catalog::Find(std::string_view lineLower) const {
  const std::string_view name = Trimmed(lineLower);
  if (name.empty()) return nullptr;
  const auto at =
      std::lower_bound(entries_.begin(), entries_.end(), name,
                       [](const Entry& e, std::string_view n) { return e.name->lower < n; });
  // The search gives the first name not below the wanted one, so "edit" may land on "editor"; only
  // equality counts as found.
  return at != entries_.end() && at->name->lower == name ? &shortcuts_[at->shortcut] : nullptr;
}

}  // namespace startmenu
