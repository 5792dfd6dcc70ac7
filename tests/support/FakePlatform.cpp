/*
 * Keeps a whole Windows machine in memory: files, folders, registry, processes, libraries and
 * sounds live in plain containers that a test fills before a call and inspects after it. Paths
 * pass through Normalise before they serve as keys, and registry keys get a root prefix as well
 * through RegistryPath. Failures are staged by putting a key into a set such as unreadable,
 * unwritable or readOnlyRoots, which the matching call looks up first. Launches, library loads and
 * sounds are recorded in lists, while file reads, writes and lowerings are counted. Folder walks
 * are built on ListFolder and hold a stack of open folders.
 */
#include "FakePlatform.h"

#include <algorithm>
#include <functional>
#include <iterator>

#include "platform/Unicode.h"

namespace kvx::test {
namespace {

// The code page 1252 of Western Windows between 0x80 and 0x9F; the other bytes are Latin-1. The
// five bytes it leaves free stand for the control characters of their number, as on Windows.
constexpr char16_t k1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Lower case of one character as Windows does it for the scripts the tests use: ASCII,
// Latin-1, Greek, Cyrillic; and the Kelvin sign, which lowers to a shorter "k".
char32_t LowerCharacter(char32_t c) {
  // 0xD7 is the multiplication sign and 0x3A2 is unassigned, so both are cut out of ranges whose
  // other capitals lie 0x20 below their small letters: U+0410 gives U+0430.
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ||
      (c >= 0x391 && c <= 0x3AB && c != 0x3A2) || (c >= 0x410 && c <= 0x42F)) {
    return c + 0x20;
  }
  // This Cyrillic block lies 0x50 below its small letters, so U+0401 becomes U+0451.
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  // The sign takes three bytes in UTF-8 and "k" takes one, so an offset into lowered text need not
  // fit the text it came from.
  if (c == 0x212A) return 'k';
  return c;
}

// Works on whole characters, as NextCharacter moves the position past each one it decodes. Helpers
// here call this rather than LowerCase when the call should not show in lowerCalls.
std::string LowerText(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t at = 0; at < s.size();) AppendUtf8(out, LowerCharacter(NextCharacter(s, at)));
  return out;
}

}  // namespace

// Makes the key under which files and folders are stored: "C:/Korvex/" becomes "c:\korvex".
// Trailing backslashes go while more than three characters remain, so the drive root "c:\" keeps
// its own. A relative path is not joined to currentFolder.
std::string FakePlatform::Normalise(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (char c : LowerText(path)) out += c == '/' ? '\\' : c;
  while (out.size() > 3 && out.back() == '\\') out.pop_back();
  return out;
}

// A file listed in unreadable still exists here, which is how a test gets a file that is present
// but locked.
bool FakePlatform::FileExists(const std::string& path) {
  return files.count(Normalise(path)) != 0;
}

bool FakePlatform::DirectoryExists(const std::string& path) {
  return folders.count(Normalise(path)) != 0;
}

// The count goes up before the outcome is known, so failed and missing reads are counted too. The
// unreadable set is asked before files, so a locked path reports Failed rather than Missing even
// when no file is stored there.
ReadResult FakePlatform::ReadWholeFile(const std::string& path) {
  const std::string key = Normalise(path);
  ++reads;
  if (unreadable.count(key)) return {ReadStatus::Failed, {}, "Access denied"};
  auto it = files.find(key);
  if (it == files.end()) return {ReadStatus::Missing, {}, {}};
  return {ReadStatus::Ok, it->second, {}};
}

// Neither unreadable nor the read count plays a part: a locked file still shows its stamp, and a
// change to it can be noticed without a read.
std::optional<FileStamp> FakePlatform::StampOf(const std::string& path) {
  auto it = files.find(Normalise(path));
  if (it == files.end()) return std::nullopt;
  // The content's own hash stands for the write time: every change shows, however the test
  // made it.
  return FileStamp{it->second.size(), std::hash<std::string>{}(it->second)};
}

// A refused write leaves the stored content and the write count as they were. The folder of the
// path is not checked, and error is left alone on success.
bool FakePlatform::WriteWholeFile(const std::string& path, std::string_view data,
                                  std::string& error) {
  const std::string key = Normalise(path);
  if (unwritable.count(key)) {
    error = "Access denied";
    return false;
  }
  files[key] = std::string(data);
  ++writes;
  return true;
}

// The count lets a test see how often the code under test lowers text; comparisons made through
// this method add to it as well.
std::string FakePlatform::LowerCase(std::string_view text) {
  ++lowerCalls;
  return LowerText(text);
}

std::string FakePlatform::AnsiToUtf8(std::string_view ansi) {
  std::string out;
  out.reserve(ansi.size() * 2);
  for (const char c : ansi) {
    // Plain char may be signed, and a byte such as 0x80 would then be negative and miss the range
    // test below.
    const auto b = static_cast<unsigned char>(c);
    // Byte 0x80 takes slot 0 and becomes U+20AC; byte 0xE9 lies outside the table and becomes
    // U+00E9.
    AppendUtf8(out, b >= 0x80 && b < 0xA0 ? k1252High[b - 0x80] : b);
  }
  return out;
}

// A character without a byte in the code page becomes "?" and turns fits to false. The text is
// converted to its end either way, and fits may be null.
std::string FakePlatform::Utf8ToAnsi(std::string_view utf8, bool* fits) {
  std::string out;
  out.reserve(utf8.size());
  bool all = true;
  for (std::size_t at = 0; at < utf8.size();) {
    const char32_t c = NextCharacter(utf8, at);
    char b = '?';
    // U+0080 to U+009F are left out because those byte values belong to the table's characters.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      b = static_cast<char>(c);
    } else {
      const char16_t* hit = std::find(std::begin(k1252High), std::end(k1252High), c);
      if (hit != std::end(k1252High)) {
        // The slot number gives the byte back: U+2122 sits in slot 25, so it becomes 0x99.
        b = static_cast<char>(0x80 + (hit - k1252High));
      } else {
        all = false;
      }
    }
    out += b;
  }
  if (fits) *fits = all;
  return out;
}

// Orders by the bytes of the lowered UTF-8, not by any language's sorting rules. One call adds two
// to lowerCalls.
int FakePlatform::CompareTextNoCase(std::string_view a, std::string_view b) {
  const std::string la = LowerCase(a), lb = LowerCase(b);
  return la < lb ? -1 : (la == lb ? 0 : 1);
}

bool FakePlatform::CreateFolder(const std::string& path) {
  const std::string key = Normalise(path);
  const auto sep = key.find_last_of('\\');
  // One level is made per call, so the parent has to be there already. For "c:\new" the last
  // backslash is at 2, which means the parent is the drive root and needs no entry in folders; for
  // "c:\a\b" it is at 4 and "c:\a" is looked up.
  const bool parentExists =
      sep == std::string::npos || sep <= 2 || folders.count(key.substr(0, sep));
  if (uncreatable.count(key) || folders.count(key) || !parentExists) return false;
  folders.insert(key);
  return true;
}

// Joins the path to the current folder as text: "." and ".." stay in it, and letter case is kept.
// An empty path comes back empty.
std::string FakePlatform::FullPath(const std::string& given) {
  if (given.empty()) return given;
  // The system reads a forward slash as a backslash.
  std::string path = given;
  std::replace(path.begin(), path.end(), '/', '\\');
  if (path.size() >= 2 && path[1] == ':') return path;
  // A path from the root takes the drive of the current folder: "\x" under "C:\Korvex\" gives
  // "C:\x".
  if (path[0] == '\\') return currentFolder.substr(0, 2) + path;
  std::string base = currentFolder;
  if (base.back() != '\\') base += '\\';
  return base + path;
}

namespace {

// Goes through the values one by one because the stored names keep their letter case, so a direct
// lookup would miss "PATH" when "Path" is stored. Returns end() when there is none.
template <class Map>
auto FindValue(Map& values, std::string_view name) {
  auto it = values.begin();
  for (; it != values.end(); ++it) {
    if (LowerText(it->first) == LowerText(name)) break;
  }
  return it;
}

// A value replaces any value of that name, of either type; a new name keeps its letter case.
template <typename Into, typename Other, typename Value>
void PutValue(Into& into, Other& other, const std::string& name, const Value& value) {
  // A name holds one value of one type, so the other type's entry has to go, or both reads would
  // succeed.
  if (auto it = FindValue(other, name); it != other.end()) other.erase(it);
  if (auto it = FindValue(into, name); it != into.end()) {
    // The stored spelling stays: writing "PATH" over "Path" changes the value under "Path".
    it->second = value;
  } else {
    into[name] = value;
  }
}

}  // namespace

// The pointer leads into registry itself, so callers change the key in place; it is no longer
// valid once the key is removed.
FakePlatform::Key* FakePlatform::FindKey(RegRoot root, std::string_view path) {
  auto it = registry.find(RegistryPath(root, path));
  return it == registry.end() ? nullptr : &it->second;
}

bool FakePlatform::RegKeyExists(RegRoot root, const std::string& path) {
  return FindKey(root, path) != nullptr;
}

bool FakePlatform::RegValueExists(RegRoot root, const std::string& path, const std::string& name) {
  Key* key = FindKey(root, path);
  return key && (FindValue(key->strings, name) != key->strings.end() ||
                 FindValue(key->dwords, name) != key->dwords.end());
}

// A value stored as a string is not converted: it yields nothing, like a missing one.
std::optional<std::uint32_t> FakePlatform::RegReadDword(RegRoot root, const std::string& path,
                                                        const std::string& name) {
  Key* key = FindKey(root, path);
  if (!key) return std::nullopt;
  auto it = FindValue(key->dwords, name);
  if (it == key->dwords.end()) return std::nullopt;
  return it->second;
}

// With create unset, a missing key makes the write fail instead of being added. FindKey's result
// is used unchecked further down because by then the key was either found or just created.
bool FakePlatform::RegWriteString(RegRoot root, const std::string& path, const std::string& name,
                                  const std::string& value, bool create) {
  if (readOnlyRoots.count(root) || (!create && !HasRegKey(root, path))) return false;
  if (create) CreateRegPath(root, path);
  Key& key = *FindKey(root, path);
  PutValue(key.strings, key.dwords, name, value);
  return true;
}

bool FakePlatform::RegWriteDword(RegRoot root, const std::string& path, const std::string& name,
                                 std::uint32_t value, bool create) {
  if (readOnlyRoots.count(root) || (!create && !HasRegKey(root, path))) return false;
  if (create) CreateRegPath(root, path);
  Key& key = *FindKey(root, path);
  // The order of the two maps decides the type: here the number is stored and a string of that
  // name dropped.
  PutValue(key.dwords, key.strings, name, value);
  return true;
}

bool FakePlatform::RegRemoveValue(RegRoot root, const std::string& path, const std::string& name) {
  Key* key = FindKey(root, path);
  if (readOnlyRoots.count(root) || !key) return false;
  if (auto it = FindValue(key->strings, name); it != key->strings.end()) {
    key->strings.erase(it);
    return true;
  }
  if (auto it = FindValue(key->dwords, name); it != key->dwords.end()) {
    key->dwords.erase(it);
    return true;
  }
  return false;
}

// Removes the key with all keys below it, then its name from the parent's list, so that RegSubkeys
// no longer reports it. A missing key counts as failure.
bool FakePlatform::RegRemoveTree(RegRoot root, const std::string& path) {
  const std::string full = RegistryPath(root, path);
  if (readOnlyRoots.count(root) || !registry.count(full)) return false;
  std::erase_if(registry, [&](const auto& entry) {
    // The added backslash keeps siblings: removing "hkcu\soft" must not take "hkcu\software"
    // along.
    return entry.first == full || entry.first.rfind(full + "\\", 0) == 0;
  });
  const auto slash = full.rfind('\\');
  if (auto parent = registry.find(full.substr(0, slash)); parent != registry.end()) {
    // The path is already lowered by RegistryPath, so the listed name alone needs lowering for the
    // comparison.
    const std::string leaf = full.substr(slash + 1);
    std::erase_if(parent->second.subkeys,
                  [&](const std::string& s) { return LowerText(s) == leaf; });
  }
  return true;
}

bool FakePlatform::RegProbeWritable(RegRoot root, const std::string& path) {
  // The probe's keys are created and removed again: only the rights matter.
  (void)path;
  return readOnlyRoots.count(root) == 0;
}

// Puts each level in turn, for "A\B\C" first "A", then "A\B", then the whole. PutKey lists a key
// in its direct parent and no higher, so a skipped level would be missing from the list above it.
void FakePlatform::CreateRegPath(RegRoot root, std::string_view path) {
  for (std::size_t sep = path.find('\\'); sep != std::string_view::npos;
       sep = path.find('\\', sep + 1)) {
    PutKey(root, path.substr(0, sep));
  }
  PutKey(root, path);
}

}  // namespace kvx::test

// --- Launching, processes, environment, registry and sound (command core) ---

namespace kvx::test {

// The attempt is recorded even when startSucceeds makes it fail, together with the folder current
// at that moment.
bool FakePlatform::StartProcess(const std::string& commandLine, const std::string& folder,
                                std::uint16_t showCode, std::uint32_t priorityClass) {
  starts.push_back({commandLine, folder, showCode, priorityClass, currentFolder});
  return startSucceeds;
}

// A result set for this file, spelled exactly as passed, goes before the general shellResult.
std::intptr_t FakePlatform::ShellOpen(const std::string& file, const std::string& parameters,
                                      const std::string& folder, const std::string& verb,
                                      int showCode) {
  shells.push_back({file, parameters, folder, verb, showCode, currentFolder});
  auto it = shellResultFor.find(file);
  return it == shellResultFor.end() ? shellResult : it->second;
}

// Names match without regard to case, and an existing variable keeps its spelling and its place in
// the list.
void FakePlatform::SetEnv(const std::string& name, const std::string& value) {
  for (auto& [n, v] : environment) {
    if (LowerCase(n) == LowerCase(name)) {
      v = value;
      return;
    }
  }
  environment.emplace_back(name, value);
}

// An unset variable and one set to an empty text give the same result.
std::string FakePlatform::EnvironmentVariable(const std::string& name) {
  for (const auto& [n, v] : environment) {
    if (LowerCase(n) == LowerCase(name)) return v;
  }
  return std::string();
}

// The folder is stored as passed in, so its letter case and any trailing backslash show up again
// in FullPath and in the recorded launches.
bool FakePlatform::SetCurrentFolder(const std::string& folder) {
  if (!DirectoryExists(folder)) return false;
  currentFolder = folder;
  return true;
}

// An id that is not in processes still counts as ended and is recorded; refusal comes from ownId
// and unkillable.
bool FakePlatform::TerminateProcessById(std::uint32_t id) {
  if (id == ownId || unkillable.count(id)) return false;
  terminated.push_back(id);
  std::erase_if(processes, [&](const ProcessEntry& p) { return p.id == id; });
  return true;
}

// The root's number picks the prefix, so this table must stay in the order of RegRoot.
// "Software\Korvex" under the second root becomes "hkcu\software\korvex".
std::string FakePlatform::RegistryPath(RegRoot root, std::string_view key) {
  static const char* const kRoots[] = {"hkcr\\", "hkcu\\", "hklm\\", "hklm32\\"};
  return kRoots[static_cast<int>(root)] + Normalise(key);
}

FakePlatform::Key& FakePlatform::PutKey(RegRoot root, std::string_view key) {
  const std::string path = RegistryPath(root, key);
  const std::size_t slash = path.rfind('\\');
  // Indexing creates the parent when it is missing; for a top-level key the parent is the bare
  // root, such as "hkcu".
  Key& parent = registry[path.substr(0, slash)];
  // Taken from the given key rather than the lowered path, so the list shows the name as written.
  // Without a backslash rfind gives npos, and adding 1 wraps to 0, which takes the whole key.
  const std::string name(key.substr(key.rfind('\\') + 1));
  bool known = false;
  for (const auto& s : parent.subkeys) known = known || LowerCase(s) == LowerCase(name);
  if (!known) parent.subkeys.push_back(name);
  return registry[path];
}

// A key without subkeys gives an empty list, while a missing or unopenable key gives no list at
// all.
std::optional<std::vector<std::string>> FakePlatform::RegSubkeys(RegRoot root,
                                                                 const std::string& key) {
  const std::string path = RegistryPath(root, key);
  if (unopenableKeys.count(path)) return std::nullopt;
  auto it = registry.find(path);
  if (it == registry.end()) return std::nullopt;
  return it->second.subkeys;
}

std::optional<std::string> FakePlatform::RegReadString(RegRoot root, const std::string& key,
                                                       const std::string& value) {
  const std::string path = RegistryPath(root, key);
  if (unopenableKeys.count(path)) return std::nullopt;
  auto it = registry.find(path);
  if (it == registry.end()) return std::nullopt;
  auto v = it->second.strings.find(value);
  if (v == it->second.strings.end()) return std::nullopt;
  return v->second;
}

bool FakePlatform::PlayWaveFile(const std::string& path) {
  sounds.push_back(path);
  return true;
}

// The attempt is logged before the lookup, so failed loads appear too. The handle is the address
// of the entry in libraries, which therefore has to stay in place while the handle is in use.
LibraryHandle FakePlatform::LoadLibraryAt(const std::string& absolutePath) {
  const std::string key = Normalise(absolutePath);
  libraryCalls.push_back("load " + key);
  auto it = libraries.find(key);
  if (it == libraries.end()) return nullptr;
  ++it->second.loadCount;
  return &it->second;
}

ExportAddress FakePlatform::FindExport(LibraryHandle library, const char* name) {
  if (!library) return nullptr;
  const auto& exports = static_cast<Library*>(library)->exports;
  auto it = exports.find(name);
  return it == exports.end() ? nullptr : it->second;
}

// Finds the entry by its address; a handle that matches none, null included, changes nothing and
// logs nothing.
void FakePlatform::FreeLibraryHandle(LibraryHandle library) {
  for (auto& [path, lib] : libraries) {
    if (&lib == library) {
      --lib.loadCount;
      libraryCalls.push_back("free " + path);
    }
  }
}

// --- Folders and drives (EasyType) ---

void FakePlatform::Name(std::string_view path) {
  // Stores the last part as written, since the key loses its letter case; ListFolder shows this
  // name.
  const std::size_t cut = path.find_last_of("\\/");
  names[Normalise(path)] = std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

// Adds the folder and all those above it: "C:\Korvex\Data" gives "c:\korvex\data", "c:\korvex" and
// "c:\". The name as written is kept for the last one.
void FakePlatform::AddFolder(std::string_view path) {
  std::string p = Normalise(path);
  Name(path);
  while (p.size() > 3) {
    folders.insert(p);
    const std::size_t cut = p.rfind('\\');
    if (cut == std::string::npos) return;
    // Cutting "c:\korvex" at its backslash would leave "c:", which is not how the drive root is
    // stored, so three characters are kept.
    p.resize(cut < 3 && p[1] == ':' ? 3 : cut);
  }
  folders.insert(p);
}

std::vector<FolderEntry> FakePlatform::ListFolder(const std::string& folder) {
  std::string parent = Normalise(folder);
  if (parent.empty() || !folders.count(parent)) return {};
  if (parent.back() != '\\') parent += '\\';
  std::map<std::string, bool> found;  // key -> directory, in key order
  auto collect = [&](const std::string& key, bool directory) {
    // Takes direct children: the key must begin with the parent and hold no further backslash, so
    // "c:\korvex\a\b.txt" is not listed under "c:\korvex\".
    if (key.size() > parent.size() && key.compare(0, parent.size(), parent) == 0 &&
        key.find('\\', parent.size()) == std::string::npos) {
      found[key] = directory;
    }
  };
  for (const auto& f : folders) collect(f, true);
  for (const auto& f : files) collect(f.first, false);
  std::vector<FolderEntry> entries;
  for (const auto& [key, directory] : found) {
    auto name = names.find(key);
    // An entry that was given no name appears under its lowered key.
    entries.push_back({name != names.end() ? name->second : key.substr(parent.size()), directory,
                       hidden.count(key) != 0});
  }
  return entries;
}

// Expects the drive as "C:" without a backslash; "C:\" keeps three characters and is refused. A
// drive is ready once any stored folder or file lies on it, unless it is listed in notReadyDrives.
bool FakePlatform::IsDriveReady(const std::string& drive) {
  const std::string d = Normalise(drive);
  if (d.size() != 2 || d[1] != ':' || notReadyDrives.count(d)) return false;
  auto onDrive = [&](const std::string& key) { return key.compare(0, 2, d) == 0; };
  for (const auto& f : folders) {
    if (onDrive(f)) return true;
  }
  for (const auto& f : files) {
    if (onDrive(f.first)) return true;
  }
  return false;
}

// --- Files removed, disks walked (the dead alias check) ---

bool FakePlatform::RemoveFile(const std::string& path) {
  // A file that is not there gives false, the same as one that may not be removed.
  const std::string key = Normalise(path);
  if (unremovable.count(key)) return false;
  return files.erase(key) != 0;
}

bool FakePlatform::IsFixedDisk(const std::string& root) {
  return fixedDisks.count(Normalise(root)) != 0;
}

namespace {

// The walk with a stack of the folders it is in, each with its listing and the next entry.
class FakeFileWalk final : public FileWalk {
 public:
  FakeFileWalk(FakePlatform& platform, const std::string& root) : platform_(platform) {
    Enter(root);
  }

  // Reports a folder before its contents and enters it on the following call; the root itself is
  // not reported. The returned pointer is good until the next call, which refills the same entry.
  const WalkEntry* Next() override {
    if (enterLast_) {
      enterLast_ = false;
      Enter(path_);
    }
    while (!levels_.empty()) {
      Level& level = levels_.back();
      if (level.next == level.entries.size()) {
        // The level reference is dead after this, so the loop starts over with the folder above,
        // which goes on at its own next entry.
        levels_.pop_back();
        continue;
      }
      const FolderEntry& e = level.entries[level.next++];
      // A folder whose name begins with a dot is skipped with everything below it.
      if (e.name[0] == '.') continue;
      path_ = level.base + e.name;
      // Entries of the root are read with one level open, so a folder is still reported at the
      // depth limit but not entered.
      enterLast_ = e.directory && static_cast<int>(levels_.size()) < kWalkDepthLimit;
      entry_.emplace(WalkEntry{path_, e.directory});
      return &*entry_;
    }
    return nullptr;
  }

 private:
  struct Level {
    std::string base;  // the folder with its backslash
    std::vector<FolderEntry> entries;
    std::size_t next = 0;
  };

  void Enter(const std::string& folder) {
    // A locked folder adds no level, so the walk passes over its contents and goes on with its
    // siblings.
    if (platform_.unreadable.count(FakePlatform::Normalise(folder))) return;
    std::string base = folder;
    if (base.back() != '\\') base += '\\';
    Platform& seam = platform_;
    levels_.push_back({base, seam.ListFolder(folder)});
  }

  // Held by reference, so the platform must outlive the walk.
  FakePlatform& platform_;
  std::vector<Level> levels_;
  std::string path_;
  bool enterLast_ = false;
  std::optional<WalkEntry> entry_;
};

}  // namespace

std::unique_ptr<FileWalk> FakePlatform::OpenWalk(const std::string& root) {
  walkedRoots.push_back(root);
  return std::make_unique<FakeFileWalk>(*this, root);
}

}  // namespace kvx::test
