// A data file that exists but cannot be read (locked at logon, no rights) is never written over
// with what the program holds instead of it, and the user hears of it once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "plugins/Plugins.h"
#include "settings/IniFile.h"
#include "support/CoreFixture.h"

namespace kvx {
namespace {

using ::testing::HasSubstr;
using ::testing::SizeIs;

struct Files : test::CoreFixture {
  PluginHost plugins{platform, core.programFolder};

  Files() {
    core.settings = TSettings();  // as at start-up, before anything was read
    core.settings.SetFileName("C:\\Korvex\\Korvex.ini");
  }
  void Lock(const std::string& path) { platform.unreadable.insert(Normalised(path)); }
  void Unlock(const std::string& path) { platform.unreadable.erase(Normalised(path)); }
  static std::string Normalised(const std::string& path) {
    return test::FakePlatform::Normalise(path);
  }
};

// One data file: how it is loaded and saved, and what the program holds of it.
struct Kind {
  const char* name;
  const char* path;
  const char* content;  // the user's file
  std::function<bool(Files&)> load;
  std::function<bool(Files&)> save;
  std::function<std::string(Files&)> held;  // what the program holds, as text
  const char* heldWhenUnread;               // ... after the file could not be read at start
};

std::string Joined(const LineList& lines) {
  std::string text;
  for (const std::string_view line : lines) text += std::string(line) + "\n";
  return text;
}

std::string SettingsMessage(Files& f, bool ok, const std::string& error) {
  // The settings report through their caller, which shows what they say.
  if (!error.empty()) f.platform.ShowMessage(error);
  return ok ? "" : error;
}

const Kind kKinds[] = {
    {"settings", "C:\\Korvex\\Korvex.ini", "[Show]\r\nTransparent=99\r\n[Mine]\r\nKeep=1\r\n",
     [](Files& f) {
       std::string error;
       const bool ok = f.core.settings.Load(f.platform, error);
       SettingsMessage(f, ok, error);
       return ok;
     },
     [](Files& f) {
       std::string error;
       const bool ok = f.core.settings.Save(f.platform, error);
       SettingsMessage(f, ok, error);
       return ok;
     },
     [](Files& f) {
       const TSettings& s = f.core.settings;
       return "alpha " + std::to_string(s.Show.Transparent) + ", key " +
              std::to_string(s.HotKey.Key) + ", aliases " + std::to_string(s.Exec.Alias);
     },
     // The defaults, not zeros: a console of alpha 0 with every kind of line off and no hotkey
     // could not be reached.
     "alpha 180, key 145, aliases 1"},
    {"aliases", "C:\\Korvex\\Config.ini", "a|x.exe\r\nb|y.exe\r\nc|z.exe\r\n",
     [](Files& f) { return f.core.aliases.Load(f.platform, f.core.aliasPath); },
     [](Files& f) { return f.core.aliases.Save(f.platform, f.core.settings, f.core.aliasPath); },
     [](Files& f) { return Joined(f.core.aliases.lines); }, ""},
    {"history", "C:\\Korvex\\History.ini", "one\r\ntwo\r\n",
     [](Files& f) { return f.core.history.Load(f.platform, f.core.historyPath); },
     [](Files& f) { return f.core.history.Save(f.platform, f.core.historyPath); },
     [](Files& f) { return Joined(f.core.history.entries); }, ""},
    {"plug-in list", "C:\\Korvex\\Plugins.ini", "[Calc]\r\nPath=Calc.dll\r\n",
     [](Files& f) { return f.plugins.ReadList("C:\\Korvex\\Plugins.ini"); },
     [](Files& f) {
       std::string error;
       return f.plugins.WriteList("C:\\Korvex\\Plugins.ini", error);
     },
     [](Files& f) {
       std::string names;
       for (const TDll& dll : f.plugins.List()) names += dll.name + "\n";
       return names;
     },
     ""},
};

TEST(UnreadDataFiles, AreNotWrittenOverAndAreToldOnce) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    Files f;
    f.platform.PutFile(kind.path, kind.content);
    f.Lock(kind.path);

    EXPECT_FALSE(kind.load(f));
    EXPECT_EQ(kind.held(f), kind.heldWhenUnread);
    ASSERT_THAT(f.platform.messages, SizeIs(1));
    EXPECT_THAT(f.platform.messages[0], HasSubstr(kind.path));

    // Every later try while the file stays locked: nothing written, nothing more said.
    EXPECT_FALSE(kind.load(f));
    EXPECT_FALSE(kind.save(f));
    EXPECT_FALSE(kind.save(f));
    EXPECT_EQ(*f.platform.File(kind.path), kind.content);
    EXPECT_THAT(f.platform.messages, SizeIs(1));

    // Readable again: the save reads the file before it writes, so the user's entries stay.
    f.Unlock(kind.path);
    EXPECT_TRUE(kind.save(f));
    f.Lock(kind.path);
    Files fresh;
    fresh.platform.PutFile(kind.path, *f.platform.File(kind.path));
    ASSERT_TRUE(kind.load(fresh));
    const std::string written = kind.held(fresh);
    fresh.platform.PutFile(kind.path, kind.content);
    ASSERT_TRUE(kind.load(fresh));
    EXPECT_EQ(written, kind.held(fresh));
    EXPECT_EQ(kind.held(f), written);

    // Read once, then changed by another program and locked again: a new failure is news again,
    // once. (A file unchanged since the read is not read again at all.)
    f.platform.PutFile(kind.path, std::string(kind.content) + "\r\n");
    EXPECT_FALSE(kind.load(f));
    EXPECT_FALSE(kind.load(f));
    EXPECT_THAT(f.platform.messages, SizeIs(2));
  }
}

TEST(UnreadDataFiles, AUtf32FileIsNotReadAsTextNorWrittenOver) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    Files f;
    const std::string utf32("\xFF\xFE\0\0[\0\0\0a\0\0\0]\0\0\0", 16);
    f.platform.PutFile(kind.path, utf32);
    EXPECT_FALSE(kind.load(f));
    EXPECT_EQ(kind.held(f), kind.heldWhenUnread);
    EXPECT_FALSE(kind.save(f));
    EXPECT_EQ(*f.platform.File(kind.path), utf32);
    ASSERT_THAT(f.platform.messages, SizeIs(1));
    EXPECT_THAT(f.platform.messages[0], HasSubstr(kind.path));
    EXPECT_THAT(f.platform.messages[0], HasSubstr("UTF-32"));
  }
}

// A UTF-8 mark is no part of the text and comes back; a UTF-16 file is read as text and written
// back as UTF-16 of its byte order.
TEST(UnreadDataFiles, AMarkedFileIsReadAsTextAndKeepsItsForm) {
  const auto utf16 = [](std::string_view text) {
    std::string bytes = "\xFF\xFE";
    for (const char c : text) bytes += std::string{c, '\0'};
    return bytes;
  };
  const struct {
    const char* name;
    std::function<std::string(std::string_view)> form;
  } kForms[] = {
      {"UTF-8 mark", [](std::string_view text) { return "\xEF\xBB\xBF" + std::string(text); }},
      {"UTF-16", utf16},
  };
  for (const auto& form : kForms) {
    for (const Kind& kind : kKinds) {
      SCOPED_TRACE(std::string(form.name) + ", " + kind.name);
      Files f;
      f.platform.PutFile(kind.path, form.form(kind.content));
      ASSERT_TRUE(kind.load(f));
      Files plain;
      plain.platform.PutFile(kind.path, kind.content);
      ASSERT_TRUE(kind.load(plain));
      EXPECT_EQ(kind.held(f), kind.held(plain));
      ASSERT_TRUE(kind.save(f));
      ASSERT_TRUE(kind.save(plain));
      EXPECT_EQ(*f.platform.File(kind.path), form.form(*plain.platform.File(kind.path)));
      EXPECT_THAT(f.platform.messages, SizeIs(0));
    }
  }
}

TEST(UnreadDataFiles, ALaterReadTakesTheFileBeforeAnythingIsAdded) {
  Files f;
  f.platform.PutFile(f.core.historyPath, "one\r\ntwo\r\n");
  f.Lock(f.core.historyPath);
  EXPECT_FALSE(f.core.history.Load(f.platform, f.core.historyPath));
  f.core.history.Add(f.platform, f.core.settings, f.core.historyPath, "kept in memory");
  EXPECT_EQ(*f.platform.File(f.core.historyPath), "one\r\ntwo\r\n");

  // The lock is gone by the next line: it joins the user's history, after the line run while
  // the file was locked.
  f.Unlock(f.core.historyPath);
  f.core.history.Add(f.platform, f.core.settings, f.core.historyPath, "three");
  EXPECT_EQ(*f.platform.File(f.core.historyPath), "one\r\ntwo\r\nkept in memory\r\nthree\r\n");

  // An alias removed after the file could be read again is removed from the user's list.
  f.platform.PutFile(f.core.aliasPath, "a|x\r\nb|y\r\n");
  f.Lock(f.core.aliasPath);
  EXPECT_FALSE(f.core.aliases.Load(f.platform, f.core.aliasPath));
  f.Unlock(f.core.aliasPath);
  EXPECT_TRUE(f.core.aliases.RemoveAliases(f.platform, f.core.settings, f.core.aliasPath, "a"));
  EXPECT_EQ(*f.platform.File(f.core.aliasPath), "b|y\r\n");
}

}  // namespace
}  // namespace kvx
