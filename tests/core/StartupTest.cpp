#include "base/WindowsVersion.h"
#include "console/Startup.h"

#include <gtest/gtest.h>

#include "support/FakePlatform.h"

namespace kvx {
namespace {

// Ends in a backslash so that file names can be appended directly.
const std::string kProgram = "C:\\Program Files\\Korvex\\";

// Each test gets a new instance, so environment variables, versions and folders set in one do not
// reach the next.
struct StartupPaths : ::testing::Test {
  test::FakePlatform p;
  // Lists the folders that exist at the start. The Korvex folder under AppData is left out on
  // purpose, so that a test can show it being created.
  void SetUp() override {
    p.currentFolder = "C:\\Program Files\\Korvex";
    for (const char* f : {"C:\\Program Files", "C:\\Program Files\\Korvex", "C:\\Users",
                          "C:\\Users\\u", "C:\\Users\\u\\AppData", "D:\\x"}) {
      p.folders.insert(test::FakePlatform::Normalise(f));
    }
  }
  // Resolving can create a folder on p, and that folder stays for later calls in the same test.
  DataPaths Resolve(const std::vector<std::string>& args, bool registryFlag = false) {
    return ResolveDataPaths(p, kProgram, registryFlag, ReadSwitches(args));
  }
};

TEST_F(StartupPaths, DefaultsLiveBesideTheProgram) {
  const DataPaths d = Resolve({});
  EXPECT_EQ(d.dataFolder, kProgram);
  EXPECT_EQ(d.settings, kProgram + "Korvex.ini");
  EXPECT_EQ(d.aliases, kProgram + "Config.ini");
  EXPECT_EQ(d.history, kProgram + "History.ini");
  EXPECT_EQ(d.plugins, kProgram + "Plugins.ini");
  // The dead-alias file takes the alias file's name with a tilde in front.
  EXPECT_EQ(d.deadAliases, kProgram + "~Config.ini");
}

TEST_F(StartupPaths, SwitchesNameFilesAndFolders) {
  DataPaths d = Resolve({"--config=MyAliases.ini"});
  EXPECT_EQ(d.aliases, kProgram + "MyAliases.ini");
  EXPECT_EQ(d.deadAliases, kProgram + "~MyAliases.ini");

  d = Resolve({"--config=D:\\x\\a.ini", "--configold=b.ini"});
  EXPECT_EQ(d.aliases, "D:\\x\\a.ini");
  EXPECT_EQ(d.deadAliases, "D:\\x\\b.ini");

  // Forward slashes: the dead alias file goes beside the alias file all the same.
  for (const char* config : {"--config=D:/x/a.ini", "--config=D:\\x/a.ini"}) {
    d = Resolve({config});
    EXPECT_EQ(d.aliases, "D:\\x\\a.ini") << config;
    EXPECT_EQ(d.deadAliases, "D:\\x\\~a.ini") << config;
  }
  d = Resolve({"--config=sub/a.ini", "--configold=b.ini"});
  EXPECT_EQ(d.deadAliases, kProgram + "sub\\b.ini");

  d = Resolve({"--settings=one.ini", "--settings=two.ini", "--history=sub\\h.ini", "--ADD=C:\\x",
               "--plugins=", "stray"});
  EXPECT_EQ(d.settings, kProgram + "two.ini");    // the last value wins
  EXPECT_EQ(d.history, kProgram + "sub\\h.ini");  // made absolute against the current folder
  EXPECT_EQ(d.plugins, kProgram + "Plugins.ini");
}

TEST_F(StartupPaths, MultiUserFolder) {
  p.SetEnv("APPDATA", "C:\\Users\\u\\AppData");
  p.version = OsVersion{2, 5, 1, 2600, "Service Pack 3"};
  DataPaths d = Resolve({"--multiusers=1"});
  EXPECT_EQ(d.dataFolder, "C:\\Users\\u\\AppData\\Korvex\\");
  EXPECT_EQ(d.settings, "C:\\Users\\u\\AppData\\Korvex\\Korvex.ini");
  EXPECT_EQ(d.deadAliases, "C:\\Users\\u\\AppData\\Korvex\\~Config.ini");
  // Resolving the paths has created the missing folder.
  EXPECT_TRUE(p.DirectoryExists("C:\\Users\\u\\AppData\\Korvex"));
  // A user's first start takes the program's plug-in list, unless a list was named.
  EXPECT_EQ(d.sharedPlugins, kProgram + "Plugins.ini");
  EXPECT_EQ(Resolve({"--multiusers=1", "--plugins=mine.ini"}).sharedPlugins, "");
  EXPECT_EQ(Resolve({}).sharedPlugins, "");

  // Only 1 and 0 decide by themselves. Another value such as "yes" leaves the choice to the
  // registry flag, while 0 overrides a flag that is set.
  EXPECT_EQ(Resolve({"--multiusers=yes"}, true).dataFolder, "C:\\Users\\u\\AppData\\Korvex\\");
  EXPECT_EQ(Resolve({"--multiusers=yes"}, false).dataFolder, kProgram);
  EXPECT_EQ(Resolve({"--multiusers=0"}, true).dataFolder, kProgram);

  p.version = OsVersion{1, 4, 10, 2222, "A"};  // the 9x family keeps the program's folder
  EXPECT_EQ(Resolve({"--multiusers=1"}).dataFolder, kProgram);
}

TEST(WindowsVersion, FamilyAndXpFromTheVersionText) {
  struct Case {
    OsVersion version;
    bool nt, xp;
  };
  // Only 5.1 counts as XP: 6.1 and 5.0 belong to the NT family without being XP, and 4.10 on
  // platform 1 is neither.
  const Case cases[] = {
      {{2, 5, 1, 2600, "Service Pack 3"}, true, true},
      {{2, 6, 1, 7601, "Service Pack 1"}, true, false},
      {{2, 5, 0, 2195, ""}, true, false},
      {{1, 4, 10, 2222, "A"}, false, false},
  };
  for (const Case& c : cases) {
    // The two checks read the formatted text and not the numbers, so a change to the format has to
    // keep them working.
    const std::string text = FormatWindowsVersion(c.version);
    EXPECT_EQ(IsNtFamily(text), c.nt) << text;
    EXPECT_EQ(IsWindowsXp(text), c.xp) << text;
  }
}

TEST_F(StartupPaths, FolderFallbacks) {
  // No APPDATA: "\Korvex\" on the current drive.
  DataPaths d = Resolve({}, true);
  // The data folder keeps its form without a drive, while the file paths are made absolute and
  // take C: from the current folder.
  EXPECT_EQ(d.dataFolder, "\\Korvex\\");
  EXPECT_EQ(d.settings, "C:\\Korvex\\Korvex.ini");
  // A folder that cannot be created falls back to the program's folder.
  p.SetEnv("APPDATA", "C:\\Users\\u\\AppData");
  p.uncreatable.insert(test::FakePlatform::Normalise("C:\\Users\\u\\AppData\\Korvex"));
  d = Resolve({}, true);
  EXPECT_EQ(d.dataFolder, kProgram);
  EXPECT_EQ(d.aliases, kProgram + "Config.ini");
}

TEST(StartupArguments, SecondPassAndForwarding) {
  const std::vector<std::string> args = {"--exec=calc", "--config=x", "--add=C:\\a b", "--EXEC=no",
                                         "--exec=notepad"};
  // Only exec and add switches pass, in their given order. The names are matched by case here, so
  // --EXEC=no is dropped along with --config=x.
  EXPECT_EQ(SecondPassArguments(args),
            (std::vector<std::string>{"--exec=calc", "--add=C:\\a b", "--exec=notepad"}));
  // "Send to": the path follows an empty switch as an argument of its own.
  EXPECT_EQ(SecondPassArguments({"--add=", "C:\\My Docs\\a b.txt", "--add=", "--exec=calc"}),
            (std::vector<std::string>{"--add=C:\\My Docs\\a b.txt", "--add=", "--exec=calc"}));
  // Forwarding and classifying together must bring back the path, including the blanks inside it.
  EXPECT_EQ(ClassifyArgumentLine(ForwardedLine({"--add=", "C:\\My Docs\\a b.txt"})).text,
            "C:\\My Docs\\a b.txt");
  // Each argument is followed by a blank, the last one too; the classifier trims that trailing
  // blank.
  EXPECT_EQ(ForwardedLine({"--exec=notepad", "c:\\x.txt"}), "--exec=notepad c:\\x.txt ");
  EXPECT_EQ(ForwardedLine({}), "");
}

TEST(StartupArguments, ClassifyArgumentLine) {
  struct Case {
    const char* line;
    ArgumentLine::Kind kind;
    const char* text;
  };
  // An exec line loses its prefix before it is dispatched, whereas another switch is dispatched
  // whole. A switch with nothing or only blanks after it gives None and an empty text.
  const Case cases[] = {
      {"--add=C:\\tools\\my app.exe ", ArgumentLine::Add, "C:\\tools\\my app.exe"},
      {"--add=", ArgumentLine::None, ""},
      {"--add=   ", ArgumentLine::None, ""},
      {"--exec=notepad c:\\x.txt ", ArgumentLine::Dispatch, "notepad c:\\x.txt"},
      {"--exec=", ArgumentLine::None, ""},
      {"--settings=x.ini ", ArgumentLine::Dispatch, "--settings=x.ini"},
      {"  \t ", ArgumentLine::None, ""},
      {"", ArgumentLine::None, ""},
  };
  for (const Case& c : cases) {
    const ArgumentLine a = ClassifyArgumentLine(c.line);
    EXPECT_EQ(a.kind, c.kind) << c.line;
    EXPECT_EQ(a.text, c.text) << c.line;
  }
}

TEST(StartupArguments, CopyDataText) {
  struct Case {
    std::string bytes;
    const char* text;
  };
  // The explicit lengths keep the embedded zero bytes: two blanks, "notepad", a blank and the zero
  // make 11. The text ends at the first zero or at the given size, whichever comes first, and is
  // then trimmed.
  const Case cases[] = {
      {std::string("  notepad \0", 11), "notepad"},
      {std::string("calc\0junk after", 15), "calc"},
      {"no terminator", "no terminator"},
      {std::string("\0abc", 4), ""},
      {"   \r\n", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CopyDataText(c.bytes.data(), c.bytes.size()), c.text);
  // Only cbData bytes are read, even when more follow in memory.
  const char buffer[] = "abcdef";
  EXPECT_EQ(CopyDataText(buffer, 3), "abc");
  // A null pointer gives an empty text even when the size claims five bytes.
  EXPECT_EQ(CopyDataText(nullptr, 5), "");
  EXPECT_EQ(CopyDataText(buffer, 0), "");
}

}  // namespace
}  // namespace kvx
