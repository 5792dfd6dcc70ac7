// The Start menu's programs as the plug-in offers them: which shortcuts are left out, which one of
// several alike is kept, the names a program is found by, and the names that could match what is
// typed. Portable: the Windows side reads the shortcuts and hands in their facts, its texts in
// UTF-8 and lower-cased by the system's rules where a field says so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace startmenu {

// Where a shortcut was found, in the order in which the first of several alike is kept.
enum class Place : std::uint8_t {
  UserPrograms,
  CommonPrograms,
  UserDesktop,
  CommonDesktop,
  Apps,  // the packaged apps of the Apps folder
};

// A text as shown, and lower-cased for comparing.
struct Name {
  std::string text;
  std::string lower;
};

// How a program is started, in UTF-8 and with the letter case it has.
struct Run {
  // A program file, started with these as the shortcut would start it; when empty, `launch` of
  // the shortcut is opened by the shell.
  std::string file;
  std::string arguments;
  std::string folder;
  int show = 1;           // a ShowWindow code (1: normal)
  bool elevated = false;  // "run as administrator"
};

struct Shortcut {
  Place place = Place::UserPrograms;
  std::string launch;  // the shortcut file, or the app's shell name
  Run run;
  Name fileName;   // the file's name without its extension
  Name localized;  // the name the folder's desktop.ini gives the file, or empty
  // Lower-cased. The target is the program, document, folder or URL the shortcut starts, empty
  // when it names none (an item of the shell's own); its file name decides what is left out.
  std::string target;
  std::string arguments;
  std::string folder;  // the start folder
};

// Why a shortcut is not offered.
enum class LeftOut : std::uint8_t { No, Uninstaller, Help, ReadMe };

// An uninstaller: a target whose file name begins with "unins" (unins000.exe, uninst.exe,
// uninstall.exe) or "deinst", is "unwise.exe", or is msiexec.exe given "/x" or "/uninstall"; or a
// shortcut either of whose names holds "uninstall" or "deinstall" (English, and German
// "Deinstallieren", "Deinstallation"). Help: a target ending in ".chm" or ".hlp", or the help
// viewers hh.exe and winhlp32.exe. A read-me: a target whose file name begins with "readme",
// "read me", "read_me", "liesmich" or "lies mich", or a shortcut either of whose names holds one
// of those words.
LeftOut WhyLeftOut(const Shortcut& shortcut);

// The shortcut's file name without its last extension ("Report Builder.lnk" gives "Report
// Builder"); a name that is all extension stays whole.
std::string_view FileNameShown(std::string_view fileName);

class Catalog {
 public:
  Catalog() = default;
  // Keeps the shortcuts that are not left out and, of those with the same target, arguments and
  // start folder, the first by place (the user's Start menu, all users', the user's desktop, all
  // users' desktop, the apps; within a place in the order given). Each program is found by its
  // localized name and by its file's name; of equal names (letter case aside) the first kept
  // shortcut's stays.
  explicit Catalog(std::vector<Shortcut> shortcuts);
  // Its names point into its shortcuts, which a move keeps where they are and a copy would not.
  Catalog(const Catalog&) = delete;
  Catalog& operator=(const Catalog&) = delete;
  Catalog(Catalog&&) = default;
  Catalog& operator=(Catalog&&) = default;

  std::size_t size() const { return shortcuts_.size(); }
  const std::vector<Shortcut>& Shortcuts() const { return shortcuts_; }

  // Appends the names whose letters hold every character of `typedLower` in order (so a start,
  // a later word's start, the initials and any letters in order all do), in the order of their
  // lower-cased texts. Each program comes once: by its shown name (the localized one where there
  // is one) when that matches, else by its file's name. Nothing for an empty text.
  void Match(std::string_view typedLower, std::vector<const std::string*>& out) const;
  // The program whose name (either) equals `lineLower` with blanks at both ends left out.
  const Shortcut* Find(std::string_view lineLower) const;

 private:
  struct Entry {
    const Name* name;
    std::uint64_t letters;  // one bit for each byte value modulo 64 that the name holds
    std::uint32_t shortcut;
    bool alternative;  // the file's name of a program that shows its localized one
  };
  std::vector<Shortcut> shortcuts_;
  std::vector<Entry> entries_;  // by their lower-cased texts
};

// Whether `text` holds every byte of `letters` in the same order.
bool HoldsInOrder(std::string_view text, std::string_view letters);

}  // namespace startmenu
