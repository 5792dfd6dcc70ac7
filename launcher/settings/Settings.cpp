#include "Settings.h"

#include "IniFile.h"
#include "base/TextFile.h"
#include "base/WindowsVersion.h"
#include "platform/Platform.h"

namespace kvx {
namespace {

void Read(const IniFile& ini, std::string_view sec, std::string_view key, bool& field, bool def) {
  field = ini.ReadBool(sec, key, def);
}
void Read(const IniFile& ini, std::string_view sec, std::string_view key, int& field, int def) {
  field = ini.ReadInteger(sec, key, def);
}
void Read(const IniFile& ini, std::string_view sec, std::string_view key, std::string& field,
          std::string_view def) {
  field = ini.ReadString(sec, key, def);
}
void Write(IniFile& ini, std::string_view sec, std::string_view key, bool value) {
  ini.WriteBool(sec, key, value);
}
void Write(IniFile& ini, std::string_view sec, std::string_view key, int value) {
  ini.WriteInteger(sec, key, value);
}
void Write(IniFile& ini, std::string_view sec, std::string_view key, const std::string& value) {
  ini.WriteString(sec, key, value);
}

// Colour set 0 uses the "NoET" keys, set 1 the plain keys, set 2 the "Linux" keys.
constexpr const char* kColorSuffix[3] = {"NoET", "", "Linux"};

void ReadColors(const IniFile& ini, TSettingsColor& set, int index) {
  const std::string suffix = kColorSuffix[index];
#define KVX_READ_COLOR(name, def0, def12) \
  set.name = ini.ReadInteger("Color", #name + suffix, index == 0 ? (def0) : (def12));
  KVX_SETTINGS_COLOR(KVX_READ_COLOR)
#undef KVX_READ_COLOR
}

void WriteColors(IniFile& ini, const TSettingsColor& set, int index) {
  const std::string suffix = kColorSuffix[index];
#define KVX_WRITE_COLOR(name, def0, def12) ini.WriteInteger("Color", #name + suffix, set.name);
  KVX_SETTINGS_COLOR(KVX_WRITE_COLOR)
#undef KVX_WRITE_COLOR
}

}  // namespace

// The groups in file order, with their sections; the colour sets sit between the two lists.
#define KVX_GROUPS_BEFORE_COLORS(X) \
  X(Show, SHOW, "Show")             \
  X(Hint, HINT, "Hint")             \
  X(DropDown, DROPDOWN, "DropDown")
#define KVX_GROUPS_AFTER_COLORS(X)  \
  X(HotKey, HOTKEY, "HotKey")       \
  X(Font, FONT, "Font")             \
  X(Type, TYPE, "Type")             \
  X(Exec, EXEC, "Exec")             \
  X(Path, PATH, "Path")             \
  X(History, HISTORY, "History")    \
  X(Language, LANGUAGE, "Language") \
  X(Undo, UNDO, "Undo")             \
  X(Sound, SOUND, "Sounds")         \
  X(Config, CONFIG, "Config")       \
  X(Coordinates, COORDINATES, "Coordinates")

void TSettings::LoadFrom(const IniFile& ini, bool nt) {
  hasValues_ = true;
#define KVX_READ_GROUP(group, list, section) \
  {                                          \
    const char* sectionName = section;       \
    auto& g = group;                         \
    KVX_SETTINGS_##list(KVX_READ_ONE)        \
  }
#define KVX_READ_ONE(type, name, def) Read(ini, sectionName, #name, g.name, def);
  KVX_GROUPS_BEFORE_COLORS(KVX_READ_GROUP)
  for (int i = 0; i < 3; ++i) ReadColors(ini, Colors[static_cast<std::size_t>(i)], i);
  KVX_GROUPS_AFTER_COLORS(KVX_READ_GROUP)
#undef KVX_READ_ONE
#undef KVX_READ_GROUP
}

void TSettings::SaveTo(IniFile& ini) const {
#define KVX_WRITE_GROUP(group, list, section) \
  {                                           \
    const char* sectionName = section;        \
    const auto& g = group;                    \
    KVX_SETTINGS_##list(KVX_WRITE_ONE)        \
  }
#define KVX_WRITE_ONE(type, name, def) Write(ini, sectionName, #name, g.name);
  KVX_GROUPS_BEFORE_COLORS(KVX_WRITE_GROUP)
  for (int i = 0; i < 3; ++i) WriteColors(ini, Colors[static_cast<std::size_t>(i)], i);
  KVX_GROUPS_AFTER_COLORS(KVX_WRITE_GROUP)
#undef KVX_WRITE_ONE
#undef KVX_WRITE_GROUP
}

#undef KVX_GROUPS_AFTER_COLORS
#undef KVX_GROUPS_BEFORE_COLORS

bool TSettings::Load(Platform& platform, std::string& error) {
  const ReadResult file = ReadTextFile(platform, FileName, form_);
  const bool news = file_.Note(file.status);
  const bool nt = IsNtFamily(WindowsVersionText(platform));
  if (file.status == ReadStatus::Failed) {
    // Zeros would make a console nobody can see or reach.
    if (!hasValues_) Agree(IniFile(), nt);
    if (news) error = "Cannot read the settings file \"" + FileName + "\": " + file.error;
    return false;
  }
  Agree(IniFile(file.data), nt);
  return true;
}

void TSettings::Agree(IniFile&& file, bool nt) {
  LoadFrom(file, nt);
  // What the file says, in the form a save writes the values in: a save tells the values changed
  // here from those another program changed in the file meanwhile.
  SaveTo(file);
  agreed_ = std::move(file);
}

bool TSettings::Save(Platform& platform, std::string& error) {
  // What the file holds is the user's: values it could not give are not written over it.
  if (file_.Pending() && !Load(platform, error)) return false;
  const ReadResult file = ReadTextFile(platform, FileName, form_);
  if (file_.Note(file.status)) {
    // Writing now would drop the sections the program does not know.
    error = "Cannot read the settings file \"" + FileName + "\": " + file.error;
  }
  if (file.status == ReadStatus::Failed) return false;
  IniFile ours = agreed_;
  SaveTo(ours);
  // Values changed here go in; those another program changed since, and nothing here, stay. A
  // file that lost a section or a key gets it back: every setting is in the file after a save.
  IniFile merged =
      file.status == ReadStatus::Ok ? MergeIni(agreed_, ours, agreed_, IniFile(file.data)) : ours;
  for (const std::string& section : ours.SectionNames()) {
    for (const std::string& key : ours.KeyNames(section)) {
      if (!merged.Find(section, key)) merged.WriteString(section, key, *ours.Find(section, key));
    }
  }
  std::string reason;
  if (!WriteTextFile(platform, FileName, merged.ToText(), form_, reason)) {
    error = "Cannot write the settings file \"" + FileName + "\": " + reason;
    return false;
  }
  Agree(std::move(merged), IsNtFamily(WindowsVersionText(platform)));
  return true;
}

const TSettingsColor& TSettings::ActiveColors() const {
  const int mode = Type.EasyType;
  return Colors[(mode >= 0 && mode <= 2) ? static_cast<std::size_t>(mode) : 1];
}

}  // namespace kvx
