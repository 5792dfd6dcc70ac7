#include "plugins/Plugins.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/LineText.h"
#include "base/TextFile.h"
#include "platform/Unicode.h"
#include "settings/IniFile.h"

namespace kvx {
namespace {

// A plug-in's text up to its zero byte, and no further than the longest line the console and a
// command line hold: a megabyte from a plug-in stalled the console's edit control for seconds at
// every keystroke, and the settings dialog's lists for minutes.
std::string TextAt(const char* text) {
  return text ? std::string(text, strnlen(text, kMaxPluginText)) : std::string();
}

int SaneCount(std::int32_t count) {
  return count < 0 || count > kMaxPluginStrings ? 0 : count;
}

template <typename Fn>
Fn* ExportOf(Platform& platform, LibraryHandle module, const char* name) {
  return reinterpret_cast<Fn*>(platform.FindExport(module, name));
}

}  // namespace

std::string PluginHost::FromPlugin(const TDll& dll, const char* text) const {
  std::string bytes = TextAt(text);
  if (dll.utf8) return ValidUtf8(bytes);
  return IsAsciiText(bytes) ? bytes : platform_.AnsiToUtf8(bytes);
}

std::string PluginHost::ToPlugin(const TDll& dll, const std::string& text) const {
  // A character the code page lacks reaches an ANSI plug-in as its default character ("?"), as
  // the plug-in's own conversion of such a text would give it.
  if (dll.utf8 || IsAsciiText(text)) return text;
  return platform_.Utf8ToAnsi(text);
}

// Marks a plug-in busy for the length of one host operation on it. A plug-in may ask for its own
// unload while it runs (by sending "/unload" to the console); its code must not be freed under
// its feet, so the unload waits for the last scope to close.
class PluginHost::CallScope {
 public:
  CallScope(PluginHost& host, std::size_t index) : host_(host), index_(index) {
    ++host_.list_[index_].busy;
  }
  ~CallScope() {
    TDll& dll = host_.list_[index_];
    if (--dll.busy == 0 && dll.unloadPending) host_.UnloadNow(index_);
  }
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;

 private:
  PluginHost& host_;
  std::size_t index_;
};

PluginHost::PluginHost(Platform& platform, std::string programFolder)
    : platform_(platform), programFolder_(std::move(programFolder)) {}

PluginHost::~PluginHost() {
  UnloadAll();
}

bool PluginHost::ReadList(const std::string& path, const std::string& sharedPath) {
  ReadResult file = ReadTextFile(platform_, path, listForm_);
  if (listFile_.Note(file.status)) {
    platform_.ShowMessage("Cannot read the plug-in list \"" + path + "\": " + file.error);
  }
  if (file.status == ReadStatus::Failed) return false;
  for (const TDll& dll : list_) {
    if (dll.busy > 0) return false;  // never from inside a plug-in's call
  }
  // A user's first start: the list beside the program, which the user keeps from now on.
  const bool shared = file.status == ReadStatus::Missing && !sharedPath.empty();
  if (shared) file = ReadTextFile(platform_, sharedPath, listForm_);
  UnloadAll();
  list_.clear();
  listRead_ = IniFile();
  if (file.status == ReadStatus::Ok) {
    IniFile ini(file.data);
    for (const std::string& section : ini.SectionNames()) {
      TDll dll;
      dll.name = section;
      dll.path = ini.ReadString(section, "Path", "");
      dll.loadAtStart = ini.ReadBool(section, "Load", true);
      dll.saveHistory = ini.ReadBool(section, "SaveHistory", true);
      list_.push_back(std::move(dll));
    }
    listRead_ = std::move(ini);
  }
  listAgreed_ = ListFile();
  listKept_ = listAgreed_;
  if (shared && file.status == ReadStatus::Ok) {
    std::string reason;
    listRead_ = listAgreed_;
    if (!WriteTextFile(platform_, path, listAgreed_.ToText(), listForm_, reason)) {
      platform_.ShowMessage("Cannot create the plug-in list \"" + path + "\": " + reason);
    }
  }
  return true;
}

IniFile PluginHost::ListFile() const {
  IniFile ini;
  for (const TDll& dll : list_) {
    ini.WriteString(dll.name, "Path", dll.path);
    ini.WriteBool(dll.name, "Load", dll.loadAtStart);
    ini.WriteBool(dll.name, "SaveHistory", dll.saveHistory);
  }
  return ini;
}

bool PluginHost::WriteList(const std::string& path, std::string& error) {
  if (listFile_.Pending() && !ReadList(path)) return false;
  const IniFile list = ListFile();
  // The list with what a write here kept of another program's: sections and values of the file
  // that the list does not hold stay in it from one write to the next.
  const IniFile ours = MergeIni(listAgreed_, list, listAgreed_, listKept_);
  IniFile written = ours;
  // Another program's edit of the file since it was read or written stays, beside the changes
  // made here.
  TextForm form;
  const ReadResult file = ReadTextFile(platform_, path, form);
  if (file.status == ReadStatus::Ok) {
    listForm_ = form;
    written = MergeIni(listKept_, ours, listRead_, IniFile(file.data));
  }
  if (!WriteTextFile(platform_, path, written.ToText(), listForm_, error)) return false;
  // What was written is the base of both sides from now on. Kept as the file was last read, a
  // section removed here and added again read as one another program had removed.
  listAgreed_ = list;
  listKept_ = written;
  listRead_ = std::move(written);
  return true;
}

bool PluginHost::Load(std::size_t index) {
  if (index >= list_.size()) return false;
  // Only absolute paths are taken as they stand; anything else lives in the "Plugins" folder,
  // so a plug-in is never picked up from the current folder or along the search path.
  std::string full;
  {
    TDll& dll = list_[index];
    const std::string prefix = programFolder_ + "Plugins\\";
    if (IsAbsolutePath(dll.path) && platform_.FileExists(dll.path)) {
      full = dll.path;
      // Written back relative, unless the list file would not read the rest back as it stands:
      // it drops blanks at both ends of a value, and " x.dll" would come back as another file.
      if (dll.path.starts_with(prefix)) {
        const std::string_view rest = std::string_view(dll.path).substr(prefix.size());
        if (!rest.empty() && TrimLine(rest).size() == rest.size()) dll.path.erase(0, prefix.size());
      }
    } else {
      full = prefix + dll.path;
    }
    if (dll.loaded) return false;
  }
  LibraryHandle module = platform_.LoadLibraryAt(full);
  if (!module) return false;
  auto* load = ExportOf<KvxLoadFn>(platform_, module, "Load");
  if (!load) {
    platform_.FreeLibraryHandle(module);
    return false;
  }
  {
    TDll& dll = list_[index];
    dll.module = module;
    dll.load = load;
    dll.unload = ExportOf<KvxUnloadFn>(platform_, module, "Unload");
    dll.getInfo = ExportOf<KvxGetInfoFn>(platform_, module, "GetInfo");
    dll.getCount = ExportOf<KvxGetCountFn>(platform_, module, "GetCount");
    dll.getString = ExportOf<KvxGetStringFn>(platform_, module, "GetString");
    dll.getCountET = ExportOf<KvxGetCountETFn>(platform_, module, "GetCountET");
    dll.getStringET = ExportOf<KvxGetStringETFn>(platform_, module, "GetStringET");
    dll.reread = ExportOf<KvxRereadFn>(platform_, module, "Reread");
    dll.infoTaken = false;
    dll.info = {};
    dll.loaded = true;
  }
  CallScope scope(*this, index);
  auto* usesUtf8 = ExportOf<KvxUsesUtf8Fn>(platform_, module, "UsesUtf8");
  list_[index].utf8 = usesUtf8 && usesUtf8() != 0;
  load(consoleWindow_);
  return true;
}

void PluginHost::Unload(std::size_t index) {
  if (index >= list_.size() || !list_[index].loaded) return;
  if (list_[index].busy > 0) {
    list_[index].unloadPending = true;
    return;
  }
  UnloadNow(index);
}

void PluginHost::UnloadNow(std::size_t index) {
  TDll& dll = list_[index];
  dll.unloadPending = false;
  if (!dll.loaded) return;
  // Forgotten before the plug-in's own Unload runs, so nothing it triggers reaches it again.
  LibraryHandle module = std::exchange(dll.module, nullptr);
  KvxUnloadFn* unload = dll.unload;
  dll.loaded = false;
  dll.load = nullptr;
  dll.unload = nullptr;
  dll.getInfo = nullptr;
  dll.getCount = nullptr;
  dll.getString = nullptr;
  dll.getCountET = nullptr;
  dll.getStringET = nullptr;
  dll.reread = nullptr;
  dll.infoTaken = false;
  dll.info = {};
  dll.utf8 = false;
  if (unload) unload();
  platform_.FreeLibraryHandle(module);
}

void PluginHost::LoadAtStart() {
  for (std::size_t i = 0; i < list_.size(); ++i) {
    if (list_[i].loadAtStart && !list_[i].loaded) Load(i);
  }
}

void PluginHost::UnloadAll() {
  for (std::size_t i = 0; i < list_.size(); ++i) Unload(i);
}

void PluginHost::LoadByName(std::string_view name) {
  for (std::size_t i = 0; i < list_.size(); ++i) {
    if (list_[i].name == name && !list_[i].loaded) Load(i);
  }
}

void PluginHost::UnloadByName(std::string_view name) {
  for (std::size_t i = 0; i < list_.size(); ++i) {
    if (list_[i].name == name) Unload(i);
  }
}

PluginHost::AddResult PluginHost::Add(const std::string& name, const std::string& path) {
  // The list file matches section names without regard to case: two such names would merge.
  for (const TDll& dll : list_) {
    if (SameNameNoCase(dll.name, name)) return AddResult::NameTaken;
  }
  TDll dll;
  dll.name = name;
  dll.path = path;
  list_.push_back(std::move(dll));
  if (!Load(list_.size() - 1)) {
    list_.pop_back();
    return AddResult::LoadFailed;
  }
  return AddResult::Added;
}

PluginHost::AddResult PluginHost::AddFile(const std::string& fullPath, std::string& name) {
  const std::size_t slash = fullPath.find_last_of("\\/");
  const std::string file = slash == std::string::npos ? fullPath : fullPath.substr(slash + 1);
  // Blanks at the ends of a name would not survive the list file's section line.
  name = TrimLine(std::string_view(file).substr(0, file.size() > 4 ? file.size() - 4 : 0));
  return Add(name, fullPath);
}

bool PluginHost::AnyBusy() const {
  return std::any_of(list_.begin(), list_.end(), [](const TDll& dll) { return dll.busy > 0; });
}

bool PluginHost::Remove(std::size_t index) {
  if (index >= list_.size() || AnyBusy()) return false;
  Unload(index);
  list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

bool PluginHost::Move(std::size_t from, std::ptrdiff_t to) {
  const auto size = static_cast<std::ptrdiff_t>(list_.size());
  const auto f = static_cast<std::ptrdiff_t>(from);
  if (f >= size || to < 0 || to >= size || (to != f - 1 && to != f + 1) || AnyBusy()) return false;
  std::swap(list_[from], list_[static_cast<std::size_t>(to)]);
  return true;
}

PluginHost::Reply PluginHost::Run(std::size_t index, const std::string& line) {
  Reply reply;
  if (!list_[index].loaded) return reply;
  CallScope scope(*this, index);
  auto* run = ExportOf<KvxRunStringFn>(platform_, list_[index].module, "RunString");
  if (!run) return reply;
  const TDll& dll = list_[index];
  KvxRunResult result{};
  const std::string offered = ToPlugin(dll, line);
  run(&result, offered.c_str());
  // Copied before the scope closes: a deferred unload would free the text.
  reply.action = result.action;
  if (reply.action == KVX_ACTION_REPLACE_TEXT) {
    // The selection counts bytes of the plug-in's own text: in the UTF-8 text they are the
    // bytes its first part becomes, cut where characters begin.
    const std::string own = TextAt(result.text);
    const int size = static_cast<int>(std::min<std::size_t>(own.size(), 0x7FFFFFFF));
    const auto start = static_cast<std::size_t>(std::clamp<int>(result.selStart, 0, size));
    const auto end = start + static_cast<std::size_t>(std::clamp<int>(
                                 result.selLength, 0, size - static_cast<int>(start)));
    reply.text = FromPlugin(dll, own.c_str());
    const auto converted = [&](std::size_t at) {
      const std::string head = FromPlugin(dll, own.substr(0, at).c_str());
      return CharacterStartAtOrBefore(reply.text, std::min(head.size(), reply.text.size()));
    };
    const std::size_t from = converted(start);
    reply.selStart = static_cast<int>(from);
    reply.selLength = static_cast<int>(std::max(converted(end), from) - from);
  }
  return reply;
}

bool PluginHost::OfferLine(const std::string& line, bool fromAlias) {
  for (std::size_t i = 0; i < list_.size(); ++i) {
    if (!list_[i].loaded) continue;
    const Reply reply = Run(i, line);
    if (reply.action == KVX_ACTION_NOT_HANDLED) continue;
    if (effects_) {
      effects_->PlayPluginSound();
      if (reply.action == KVX_ACTION_REPLACE_TEXT) {
        effects_->ReplaceConsoleText(reply.text, reply.selStart, reply.selLength);
      } else {
        effects_->PrepareConsole();
      }
      if (!fromAlias && list_[i].saveHistory) effects_->RecordPluginLine(line);
    }
    return true;
  }
  return false;
}

std::size_t PluginHost::CountFixedStrings(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < list_.size(); ++i) {
    for (const std::string& fixed : FixedStrings(i)) count += fixed == text ? 1 : 0;
  }
  return count;
}

bool PluginHost::OfferToOne(std::size_t index, const std::string& line) {
  if (index >= list_.size() || !list_[index].loaded) return false;
  if (Run(index, line).action == KVX_ACTION_NOT_HANDLED) return false;
  if (effects_) effects_->PlayPluginSound();
  return true;
}

int PluginHost::FixedCount(std::size_t index) {
  const TDll& dll = list_[index];
  return dll.loaded && dll.getCount ? SaneCount(dll.getCount()) : 0;
}

std::vector<std::string> PluginHost::FixedStrings(std::size_t index) {
  std::vector<std::string> strings;
  if (index >= list_.size() || !list_[index].loaded) return strings;
  CallScope scope(*this, index);
  const int count = FixedCount(index);
  KvxGetStringFn* get = list_[index].getString;
  strings.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    strings.push_back(get ? FromPlugin(list_[index], get(i)) : std::string());
  }
  return strings;
}

std::vector<std::string> PluginHost::LoadedFixedStrings() {
  std::vector<std::string> all;
  for (std::size_t i = 0; i < list_.size(); ++i) {
    if (!list_[i].loaded) continue;
    for (auto& s : FixedStrings(i)) all.push_back(std::move(s));
  }
  return all;
}

std::vector<std::string> PluginHost::CompletionStrings(std::size_t index, const std::string& text) {
  std::vector<std::string> strings;
  if (index >= list_.size() || !list_[index].loaded || !list_[index].getCountET) return strings;
  CallScope scope(*this, index);
  const std::string offered = ToPlugin(list_[index], text);
  const int count = SaneCount(list_[index].getCountET(offered.c_str()));
  KvxGetStringETFn* get = list_[index].getStringET;
  strings.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    strings.push_back(get ? FromPlugin(list_[index], get(i)) : std::string());
  }
  return strings;
}

std::vector<std::string> PluginHost::EasyTypeStrings(const std::string& text) {
  std::vector<std::string> all;
  for (std::size_t i = 0; i < list_.size(); ++i) {
    if (!list_[i].loaded) continue;
    for (auto& s : FixedStrings(i)) all.push_back(std::move(s));
    for (auto& s : CompletionStrings(i, text)) all.push_back(std::move(s));
  }
  return all;
}

TPluginInfo PluginHost::Info(std::size_t index) {
  TPluginInfo out;
  if (index >= list_.size() || !list_[index].loaded) return out;
  CallScope scope(*this, index);
  if (!list_[index].infoTaken) {
    KvxPluginInfo fresh{};
    if (KvxGetInfoFn* get = list_[index].getInfo) get(&fresh);
    list_[index].info = fresh;
    list_[index].infoTaken = true;
  }
  const TDll& dll = list_[index];
  const KvxPluginInfo& info = dll.info;
  out.name = FromPlugin(dll, info.name);
  out.version = FromPlugin(dll, info.version);
  out.description = FromPlugin(dll, info.description);
  out.author = FromPlugin(dll, info.author);
  out.copyright = FromPlugin(dll, info.copyright);
  out.homepage = FromPlugin(dll, info.homepage);
  return out;
}

void PluginHost::Reread() {
  for (std::size_t i = 0; i < list_.size(); ++i) {
    if (!list_[i].loaded || !list_[i].reread) continue;
    CallScope scope(*this, i);
    list_[i].reread();
  }
}

int PluginHost::TotalFixedStrings() {
  int total = 0;
  for (std::size_t i = 0; i < list_.size(); ++i) {
    if (!list_[i].loaded) continue;
    CallScope scope(*this, i);
    total += FixedCount(i);
  }
  return total;
}

}  // namespace kvx
