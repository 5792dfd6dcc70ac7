// A plug-in that answers anything (no text, an empty one, a long one, garbage counts and
// selections) leaves the host and EasyType whole: every selection it asks for lies inside its
// text, every list it gives has the count the host allows.
//
// The input scripts the plug-in's answers: counts, actions and selections from its bytes, texts
// from the rest.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "core/Aliases.h"
#include "easytype/TypingModel.h"
#include "plugins/Plugins.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"
#include "support/FakePlatform.h"
#include "support/RecordingEffects.h"
#include "support/TypingDriver.h"

namespace {

struct Answers {
  std::string_view bytes;
  std::size_t at = 0;
  std::deque<std::string> texts;  // kept while the plug-in is loaded: the host keeps addresses
  int hugeLeft = 1;

  std::uint8_t Byte() { return at < bytes.size() ? static_cast<std::uint8_t>(bytes[at++]) : 0; }
  std::int32_t Number() {
    const std::uint8_t kind = Byte();
    switch (kind % 4) {
      case 0:
        return kind / 4 % 16;
      case 1:
        return -static_cast<std::int32_t>(Byte());
      case 2:
        return 0x7FFFFFFF - Byte();
      default:
        return kvx::kMaxPluginStrings + Byte();
    }
  }
  const char* Text() {
    const std::uint8_t kind = Byte();
    if (kind % 5 == 0) return nullptr;
    if (kind % 5 == 1) return "";
    // A megabyte, once a run at most: enough to show what a long text does, few enough to keep
    // the runs many.
    static const std::string huge(1 << 20, 'h');
    if (kind % 5 == 2) return hugeLeft-- > 0 ? huge.c_str() : "";
    const std::size_t length = std::min<std::size_t>(Byte(), bytes.size() - at);
    texts.emplace_back(bytes.substr(at, length));
    at += length;
    return texts.back().c_str();
  }
};
Answers* g_answers = nullptr;

void Load(void*) {}
void GetInfo(KvxPluginInfo* info) {
  info->name = g_answers->Text();
  info->version = g_answers->Text();
  info->description = g_answers->Text();
  info->author = g_answers->Text();
  info->copyright = g_answers->Text();
  info->homepage = g_answers->Text();
}
std::int32_t GetCount() {
  return g_answers->Number();
}
const char* GetString(std::int32_t) {
  return g_answers->Text();
}
std::int32_t GetCountET(const char*) {
  return g_answers->Number();
}
const char* GetStringET(std::int32_t) {
  return g_answers->Text();
}
KvxRunResult* RunString(KvxRunResult* result, const char*) {
  result->action = g_answers->Number() % 3;
  result->text = g_answers->Text();
  result->selStart = g_answers->Number();
  result->selLength = g_answers->Number();
  return result;
}

template <typename Fn>
kvx::ExportAddress Address(Fn* fn) {
  return reinterpret_cast<kvx::ExportAddress>(fn);
}

// The console side: a text to show must hold the selection asked for.
class Effects : public kvx::test::RecordingEffects {
 public:
  void ReplaceConsoleText(const std::string& text, int start, int length) override {
    if (start < 0 || length < 0 || static_cast<std::size_t>(start) + length > text.size()) {
      std::abort();
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Answers answers;
  answers.bytes = std::string_view(reinterpret_cast<const char*>(data), size);
  g_answers = &answers;
  kvx::test::FakePlatform platform;
  const std::string dll = "C:\\Korvex\\Plugins\\fuzz.dll";
  auto& lib = platform.libraries[kvx::test::FakePlatform::Normalise(dll)];
  lib.exports = {{"Load", Address(Load)},
                 {"GetInfo", Address(GetInfo)},
                 {"GetCount", Address(GetCount)},
                 {"GetString", Address(GetString)},
                 {"GetCountET", Address(GetCountET)},
                 {"GetStringET", Address(GetStringET)},
                 {"RunString", Address(RunString)}};
  platform.PutFile(dll, "MZ");
  kvx::PluginHost host(platform, "C:\\Korvex\\");
  Effects effects;
  host.SetEffects(&effects);
  if (host.Add("Fuzz", "fuzz.dll") != kvx::PluginHost::AddResult::Added) std::abort();

  (void)host.OfferLine("= 1", false);
  (void)host.OfferToOne(0, "fixed");
  if (host.FixedStrings(0).size() > static_cast<std::size_t>(kvx::kMaxPluginStrings)) std::abort();
  (void)host.CompletionStrings(0, "c");
  (void)host.Info(0);
  (void)host.TotalFixedStrings();
  (void)host.CountFixedStrings("x");

  // EasyType takes the plug-in's strings as candidates (the megabyte ones are for the host alone:
  // typing over them is measured, not fuzzed).
  answers.hugeLeft = 0;
  kvx::TSettings settings;
  settings.LoadFrom(kvx::IniFile(), true);
  kvx::AliasList aliases;
  kvx::LineList history;
  kvx::CompletionSources sources;
  sources.aliases = &aliases;
  sources.history = &history;
  sources.pluginStrings = [&host](std::string_view line, std::vector<std::string>& out) {
    for (std::string& s : host.EasyTypeStrings(std::string(line))) out.push_back(std::move(s));
  };
  kvx::TypingModel model(platform, settings, sources);
  kvx::test::SimulatedField field;
  kvx::test::TypingDriver driver(model, field);
  for (char c : {'h', '\t', '\t', 'x'}) driver.Char(c, false);
  (void)model.DropDownItems(field.state.text, field.state.caret).Texts();

  host.UnloadAll();
  g_answers = nullptr;
  return 0;
}
