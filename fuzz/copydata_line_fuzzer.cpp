// Any WM_COPYDATA text goes through the queue of lines from outside and the dispatcher: each
// non-empty text runs once, in the order it came, never inside another line, with the message
// origin for exactly its own dispatch, and without a history entry (History/SaveMessage is off).
//
// The input is the messages' bytes, each after a 0xFF byte; a message whose text begins with "!"
// arrives while the line before it is running (a plug-in's message box lets it in); one whose
// text begins with "U" is sent in the form marked as UTF-16, the rest of its bytes taken as UTF-16
// units, and every other in the ANSI code page.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/OutsideLines.h"
#include "console/Startup.h"
#include "core/CoreContext.h"
#include "core/Dispatch.h"
#include "platform/Unicode.h"
#include "support/FakePlatform.h"
#include "support/RecordingHost.h"

namespace {

// A host whose plug-ins hand each line to `during`, as a message arriving while it runs.
class Host : public kvx::test::RecordingHost {
 public:
  std::function<void()> during;
  bool OfferToPlugins(const std::string& line, bool throughAlias) override {
    if (during) during();
    return kvx::test::RecordingHost::OfferToPlugins(line, throughAlias);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string_view> messages;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  for (std::size_t at; (at = input.find('\xFF')) != std::string_view::npos;) {
    messages.push_back(input.substr(0, at));
    input.remove_prefix(at + 1);
  }
  messages.push_back(input);

  kvx::test::FakePlatform platform;
  platform.folders = {"c:\\", "c:\\korvex", "c:\\windows"};
  platform.currentFolder = "C:\\Korvex\\";
  platform.environment = {{"WINDIR", "C:\\Windows"}, {"PATH", "C:\\Windows"}};
  platform.PutFile("C:\\Windows\\notepad.exe", "MZ");
  kvx::CoreContext core(platform);
  core.programFolder = "C:\\Korvex\\";
  core.aliasPath = "C:\\Korvex\\Config.ini";
  core.historyPath = "C:\\Korvex\\History.ini";
  core.settings.LoadFrom(kvx::IniFile(), true);
  core.aliases.lines = {"n|notepad.exe|%1", "web|www.example.org", "|empty", "s|/settings"};
  Host host;

  std::vector<std::string> sent, ran;
  int depth = 0;
  std::size_t next = 0;
  kvx::OutsideLines lines(
      [&](const std::string& line, kvx::LineOrigin origin) {
        if (++depth != 1 || origin != kvx::LineOrigin::Message) std::abort();
        ran.push_back(line);
        core.flags.messageOrigin = true;
        kvx::Dispatch(core, host, line);
        if (core.flags.messageOrigin || core.flags.commandLineOrigin) std::abort();
        --depth;
      },
      [] {});
  const auto deliver = [&](std::string_view bytes) {
    const bool wide = bytes.size() > 1 && bytes[bytes[0] == '!' ? 1 : 0] == 'U';
    kvx::CopyDataLine line =
        kvx::ReadCopyData(platform, wide ? kvx::kUnicodeLineTag : 0, bytes.data(), bytes.size());
    std::string text = std::move(line.text);
    if (line.forwarded || (wide && !kvx::IsValidUtf8(text))) std::abort();
    if (!text.empty()) {
      sent.push_back(text);
      lines.Queue(std::move(text), kvx::LineOrigin::Message);
    }
  };
  host.during = [&] {
    while (next < messages.size() && messages[next].starts_with("!")) deliver(messages[next++]);
  };
  while (next < messages.size()) {
    deliver(messages[next++]);
    lines.Drain();
  }
  lines.Drain();
  if (ran != sent || lines.Waiting() != 0) std::abort();
  if (!core.history.entries.empty()) std::abort();
  return 0;
}
