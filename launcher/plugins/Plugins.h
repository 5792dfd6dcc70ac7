// The plug-in host: the ordered plug-in list, its file, and every call into a plug-in library.
// Plug-ins are offered lines in list order, feed EasyType with their strings and describe
// themselves for the settings dialog. Libraries are reached only through the platform seam.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/TextFile.h"
#include "base/UnreadFile.h"
#include "core/PluginStringSource.h"
#include "platform/Platform.h"
#include "settings/IniFile.h"

#define KVX_PLUGIN_HOST
#include "plugins/sdk/KorvexPlugin.h"

namespace kvx {

// What a handled line asks of the rest of the program. The dispatcher and console provide it.
class PluginEffects {
 public:
  virtual ~PluginEffects() = default;
  // The console keeps its window; its text becomes `text` with `selLength` bytes selected from
  // `selStart` (both already within the UTF-8 text, at the starts of characters).
  virtual void ReplaceConsoleText(const std::string& text, int selStart, int selLength) = 0;
  // Hidden when Show/HideConsole is on, emptied, hint hidden.
  virtual void PrepareConsole() = 0;
  // The plug-in history rule, for a line a plug-in handled straight from the dispatcher.
  virtual void RecordPluginLine(const std::string& line) = 0;
  // The Sounds/ExecutePlugin sound.
  virtual void PlayPluginSound() = 0;
};

// A plug-in's self-description, read from its info record when asked.
struct TPluginInfo {
  std::string name;
  std::string version;
  std::string description;  // a carriage return starts a new line
  std::string author;
  std::string copyright;
  std::string homepage;
};

// One plug-in of the list.
struct TDll {
  std::string name;  // section name in the list file; "/load" and "/unload" use it
  std::string path;  // as stored: absolute, or relative to the program's "Plugins" folder
  bool loaded = false;
  bool loadAtStart = true;
  bool saveHistory = true;

  // While loaded: the library and its entry points (RunString is looked up on every call).
  LibraryHandle module = nullptr;
  KvxLoadFn* load = nullptr;
  KvxUnloadFn* unload = nullptr;
  KvxGetInfoFn* getInfo = nullptr;
  KvxGetCountFn* getCount = nullptr;
  KvxGetStringFn* getString = nullptr;
  KvxGetCountETFn* getCountET = nullptr;
  KvxGetStringETFn* getStringET = nullptr;
  KvxRereadFn* reread = nullptr;
  bool infoTaken = false;
  KvxPluginInfo info{};
  // It declared UTF-8 (UsesUtf8): its texts are UTF-8 both ways, not the ANSI code page.
  bool utf8 = false;

  // Calls into this plug-in now running, and an unload asked for meanwhile.
  int busy = 0;
  bool unloadPending = false;
};

class PluginHost : public PluginStringSource {
 public:
  // `programFolder` ends with "\"; relative plug-in paths are taken inside its "Plugins" folder.
  PluginHost(Platform& platform, std::string programFolder);
  PluginHost(const PluginHost&) = delete;
  PluginHost& operator=(const PluginHost&) = delete;
  ~PluginHost();

  void SetEffects(PluginEffects* effects) { effects_ = effects; }
  // The console window's handle, given to each plug-in's Load.
  void SetConsoleWindow(void* window) { consoleWindow_ = window; }

  const std::vector<TDll>& List() const { return list_; }
  std::vector<TDll>& List() { return list_; }

  // Replaces the list by the file's sections (none loaded). A missing file is an empty list, or,
  // given `sharedPath` (a user's first start), the list of that file, written at once as the
  // user's own. False only when the file exists but cannot be read, which is said once until it
  // reads again.
  bool ReadList(const std::string& path, const std::string& sharedPath = {});
  // Writes the list in its order. Sections and values another program changed in the file since
  // it was read or written stay, unless they were changed here too. A file whose last read
  // failed is read first, and is not written while it cannot be read.
  bool WriteList(const std::string& path, std::string& error);

  bool Load(std::size_t index);
  // Unloads now, or once the plug-in's running call has returned.
  void Unload(std::size_t index);
  void LoadAtStart();
  void UnloadAll();
  // "/load" and "/unload": every plug-in whose name equals `name` exactly.
  void LoadByName(std::string_view name);
  void UnloadByName(std::string_view name);

  // Appends a plug-in and loads it; a name already in the list (letter case aside) is refused,
  // and a record whose load fails is removed again.
  enum class AddResult { Added, NameTaken, LoadFailed };
  AddResult Add(const std::string& name, const std::string& path);
  // The plug-in page's add: the name is the file name without its last four characters (the
  // extension), the path the full chosen path. `name` gets the name either way.
  AddResult AddFile(const std::string& fullPath, std::string& name);
  // Unloads the plug-in and drops it from the list. Refused (false) while any plug-in call is
  // running, since a running call holds its place in the list.
  bool Remove(std::size_t index);
  // Exchanges the plug-in at `from` with its neighbour at `to`, one place up or down; anything
  // else, a place outside the list, or a running plug-in call leaves the list as it is.
  bool Move(std::size_t from, std::ptrdiff_t to);

  // Offers the line to the loaded plug-ins in list order; true when one handled it.
  bool OfferLine(const std::string& line, bool fromAlias);
  // How many fixed strings of the loaded plug-ins equal `text` exactly: an alias whose action is
  // one of them hands its line to the plug-ins that many times.
  std::size_t CountFixedStrings(std::string_view text);
  // Offers a fixed string to one plug-in alone (the settings page); true when it handled it.
  bool OfferToOne(std::size_t index, const std::string& line);

  std::vector<std::string> FixedStrings(std::size_t index);
  std::vector<std::string> LoadedFixedStrings() override;
  std::vector<std::string> CompletionStrings(std::size_t index, const std::string& text);
  // For each loaded plug-in in order: its fixed strings, then its completions for `text`.
  std::vector<std::string> EasyTypeStrings(const std::string& text);
  TPluginInfo Info(std::size_t index);
  int TotalFixedStrings();
  // Tells each loaded plug-in that exports `Reread` that the user asked for the files anew.
  void Reread();

 private:
  // Texts across the boundary, in the one place that knows a plug-in's encoding: UTF-8 inside,
  // the ANSI code page for a plug-in that did not declare UTF-8.
  std::string FromPlugin(const TDll& dll, const char* text) const;
  std::string ToPlugin(const TDll& dll, const std::string& text) const;
  class CallScope;
  struct Reply {
    int action = 0;
    std::string text;
    int selStart = 0;
    int selLength = 0;
  };
  Reply Run(std::size_t index, const std::string& line);
  int FixedCount(std::size_t index);
  void UnloadNow(std::size_t index);
  bool AnyBusy() const;

  Platform& platform_;
  std::string programFolder_;
  // The list as a file, in the form it takes.
  IniFile ListFile() const;

  UnreadFile listFile_;
  TextForm listForm_;
  // The list as it was when the file was last read or written; the same with what the file then
  // held of another program's edits (after a read, nothing: the list's own form of the file); and
  // the file as it was then.
  IniFile listAgreed_;
  IniFile listKept_;
  IniFile listRead_;
  PluginEffects* effects_ = nullptr;
  void* consoleWindow_ = nullptr;
  std::vector<TDll> list_;
};

// Plug-in counts above this are taken for garbage and read as 0.
inline constexpr int kMaxPluginStrings = 100000;
// Texts from a plug-in are cut to this many bytes.
inline constexpr std::size_t kMaxPluginText = 32767;

}  // namespace kvx
