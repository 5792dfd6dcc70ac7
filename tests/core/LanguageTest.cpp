#include "settings/Language.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <span>
#include <vector>

#include "base/TextFile.h"
#include "base/TextLines.h"
#include "console/ConsoleCommands.h"
#include "platform/Unicode.h"
#include "settings/AliasEditorControls.h"
#include "settings/Settings.h"
#include "settings/SettingsPages.h"
#include "support/FakePlatform.h"

namespace kvx {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string kProgram = "C:\\Program Files\\Korvex\\";

TSettingsLanguage WithLines(std::vector<std::string> lines) {
  TSettingsLanguage language;
  language.Lines = std::move(lines);
  return language;
}

TEST(InterfaceText, LookupRules) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    const char* key;
    const char* expected;
  };
  const Case cases[] = {
      {"plain entry", {"author = x", "ok = Yes"}, "ok", "Yes"},
      {"program name and version",
       {"settings = Options for %p %v"},
       "settings",
       "Options for Korvex 4.7b6"},
      {"every placeholder", {"t = %p%p %v%v 100%"}, "t", "KorvexKorvex 4.7b64.7b6 100%"},
      {"a percent before a placeholder stays", {"t = %%p"}, "t", "%Korvex"},
      {"last matching line wins", {"ok = Yes", "cancel = No", "ok = Fine"}, "ok", "Fine"},
      {"a later line without a value empties the result", {"ok = Yes", "ok"}, "ok", "ok"},
      {"a later empty value empties the result", {"ok = Yes", "ok = "}, "ok", "ok"},
      {"an empty value gives the key", {"ok = "}, "ok", "ok"},
      {"a bare key line gives the key", {"ok"}, "ok", "ok"},
      {"a bare equals sign is no entry", {"ok=Yes"}, "ok", "ok"},
      {"one blank is no separator", {"ok =Yes", "ok= Yes"}, "ok", "ok"},
      {"keys keep their case", {"OK = Yes"}, "ok", "ok"},
      {"the value ends at the next separator", {"a = b = c"}, "a", "b"},
      {"blanks in and around the value stay", {"ok =  Y e s  "}, "ok", " Y e s  "},
      {"a blank before the separator belongs to the key", {"ok  = Yes"}, "ok", "ok"},
      {"a blank inside the key is part of it", {"o k = Yes"}, "o k", "Yes"},
      {"missing key", {"cancel = No"}, "ok", "ok"},
      {"no lines at all", {}, "ok", "ok"},
      {"the key itself is expanded when it is the result", {}, "%p", "Korvex"},
      {"a matching line later in the file than a separator-less one",
       {"ok", "ok = Yes"},
       "ok",
       "Yes"},
  };
  for (const Case& c : cases) {
    const TSettingsLanguage language = WithLines(c.lines);
    EXPECT_EQ(InterfaceText(language, c.key), c.expected) << c.what;
    // A window's texts come from an index of the file: it must follow the same rules.
    const TextTarget target[] = {{"ctl", c.key, false}};
    EXPECT_EQ(Captions(language, target).front().text, c.expected) << c.what << " (window)";
  }
}

TEST(InterfaceText, ClearHistoryCaptionFramesTheCount) {
  EXPECT_EQ(ClearHistoryCaption(WithLines({"clearhistory = Clear", "clearhistory2 = lines"}), 12),
            "Clear 12 lines");
  EXPECT_EQ(ClearHistoryCaption(WithLines({}), 0), "clearhistory 0 clearhistory2");
}

TEST(InterfaceText, SplitsLinesAtTheFirstSeparator) {
  EXPECT_EQ(SplitLanguageLine("a = b = c").key, "a");
  EXPECT_EQ(SplitLanguageLine("a = b = c").value, "b");
  EXPECT_EQ(SplitLanguageLine(" = x").key, "");
  EXPECT_EQ(SplitLanguageLine("no separator").key, "no separator");
  EXPECT_EQ(SplitLanguageLine("no separator").value, "");
  EXPECT_EQ(SplitLanguageLine("k =  = v").value, "");  // " =  = ": the value is empty
}

struct LanguageFiles : ::testing::Test {
  test::FakePlatform p;
  TSettingsLanguage language;
  void SetUp() override { p.AddFolder(kProgram + "Lang"); }
  void Put(const std::string& name, std::string_view text) {
    p.PutFile(kProgram + "Lang\\" + name, text);
  }
  bool Load() { return LoadLanguageFile(p, kProgram, language); }
};

TEST_F(LanguageFiles, LoadsTheChosenFileWithAnyLineEnds) {
  Put("English.lng", "ok = OK\r\n");
  Put("Deutsch.lng", "author = A\r\nversion = 1\nok = Gut\rcancel = Abbrechen\r\n");
  language.Language = "Deutsch";
  ASSERT_TRUE(Load());
  EXPECT_THAT(language.Lines,
              ElementsAre("author = A", "version = 1", "ok = Gut", "cancel = Abbrechen"));
  EXPECT_EQ(InterfaceText(language, "cancel"), "Abbrechen");
  // An editor's UTF-8 mark is no part of the first key; UTF-16 is read as text too; ANSI is
  // the system's code page, and UTF-8 without a mark is known by its bytes.
  Put("Deutsch.lng", "\xEF\xBB\xBFok = Gut\r\n");
  ASSERT_TRUE(Load());
  EXPECT_EQ(InterfaceText(language, "ok"), "Gut");
  Put("Deutsch.lng", std::string_view("\xFF\xFEo\0k\0 \0=\0 \0G\0u\0t\0", 18));
  ASSERT_TRUE(Load());
  EXPECT_EQ(InterfaceText(language, "ok"), "Gut");
  Put("Deutsch.lng", "ok = Gr\xFC\xDF Gott\r\n");
  ASSERT_TRUE(Load());
  EXPECT_EQ(InterfaceText(language, "ok"), "Gr\u00FC\u00DF Gott");
  Put("Deutsch.lng", "ok = \u0414\u0430\r\n");
  ASSERT_TRUE(Load());
  EXPECT_EQ(InterfaceText(language, "ok"), "\u0414\u0430");
  Put("Deutsch.lng", std::string_view("\xFF\xFE\0\0o\0\0\0", 8));
  ASSERT_TRUE(Load());
  EXPECT_EQ(InterfaceText(language, "ok"), "OK");
}

TEST_F(LanguageFiles, FallsBackToEnglishAndKeepsTheChosenName) {
  Put("English.lng", "ok = OK\r\n");
  language.Language = "Klingon";
  ASSERT_TRUE(Load());
  EXPECT_EQ(InterfaceText(language, "ok"), "OK");
  EXPECT_EQ(language.Language, "Klingon");
}

TEST_F(LanguageFiles, WithNoFileAtAllTheEarlierTextsStay) {
  language.Language = "Klingon";
  EXPECT_FALSE(Load());
  EXPECT_THAT(language.Lines, IsEmpty());
  EXPECT_EQ(InterfaceText(language, "ok"), "ok");

  Put("Deutsch.lng", "ok = Gut\r\n");
  language.Language = "Deutsch";
  ASSERT_TRUE(Load());
  p.files.erase(test::FakePlatform::Normalise(kProgram + "Lang\\Deutsch.lng"));
  EXPECT_FALSE(Load());
  EXPECT_EQ(InterfaceText(language, "ok"), "Gut");
}

TEST_F(LanguageFiles, AnEditedFileShowsAtTheNextLoad) {
  Put("English.lng", "ok = OK\r\n");
  language.Language = "English";
  ASSERT_TRUE(Load());
  Put("English.lng", "ok = Okay\r\n");
  ASSERT_TRUE(Load());
  EXPECT_EQ(InterfaceText(language, "ok"), "Okay");
}

TEST_F(LanguageFiles, AnUnreadableOrOutsideFileFallsBackToEnglish) {
  Put("English.lng", "ok = OK\r\n");
  Put("Deutsch.lng", "ok = Gut\r\n");
  p.unreadable.insert(test::FakePlatform::Normalise(kProgram + "Lang\\Deutsch.lng"));
  language.Language = "Deutsch";
  ASSERT_TRUE(Load());
  EXPECT_EQ(InterfaceText(language, "ok"), "OK");

  // A hand-edited name with folder parts never reads outside the Lang folder.
  p.PutFile(kProgram + "Secret.lng", "ok = Leaked\r\n");
  for (const char* name : {"..\\Secret", "../Secret", "C:\\Program Files\\Korvex\\Secret", ""}) {
    language.Language = name;
    ASSERT_TRUE(Load()) << name;
    EXPECT_EQ(InterfaceText(language, "ok"), "OK") << name;
    EXPECT_EQ(language.Language, name);
  }
}

TEST_F(LanguageFiles, ListsTheLanguagesBesideTheProgram) {
  Put("English.lng", "");
  Put("Deutsch.LNG", "");
  Put(".hidden.lng", "");
  Put(".lng", "");
  Put("readme.txt", "");
  Put("Extra.lngx", "");
  Put("English.chm", "");
  p.AddFolder(kProgram + "Lang\\Old.lng");  // every attribute counts, folders too
  p.PutFile(kProgram + "Other.lng", "");    // not in Lang

  const LanguageList list = ListLanguages(p, kProgram, "Deutsch");
  EXPECT_THAT(list.names, ElementsAre("Deutsch", "English", "Old"));
  EXPECT_EQ(list.selected, 0);

  EXPECT_EQ(ListLanguages(p, kProgram, "English").selected, 1);
  EXPECT_EQ(ListLanguages(p, kProgram, "english").selected, -1);  // exact comparison
  EXPECT_EQ(ListLanguages(p, kProgram, "Klingon").selected, -1);

  test::FakePlatform empty;
  EXPECT_THAT(ListLanguages(empty, kProgram, "English").names, IsEmpty());
}

TEST_F(LanguageFiles, CreditsComeFromTheFirstTwoLinesByPosition) {
  Put("Deutsch.lng", "translator = Anna = x\r\nrelease = 2.0\r\nauthor = not this\r\n");
  Put("Short.lng", "author = Solo\r\n");
  const LanguageCredits credits = ReadLanguageCredits(p, kProgram, "Deutsch");
  EXPECT_EQ(credits.author, "Anna");
  EXPECT_EQ(credits.version, "2.0");

  const LanguageCredits shortFile = ReadLanguageCredits(p, kProgram, "Short");
  EXPECT_EQ(shortFile.author, "Solo");
  EXPECT_EQ(shortFile.version, "");

  const LanguageCredits missing = ReadLanguageCredits(p, kProgram, "Klingon");
  EXPECT_EQ(missing.author, "");
  EXPECT_EQ(missing.version, "");
}

TEST_F(LanguageFiles, HelpOpensTheLanguagesOwnFileElseTheEnglishOne) {
  Put("Deutsch.chm", "");
  EXPECT_TRUE(OpenHelpFile(p, kProgram, "Deutsch"));
  EXPECT_TRUE(OpenHelpFile(p, kProgram, "Klingon"));
  EXPECT_TRUE(OpenHelpFile(p, kProgram, "..\\Deutsch"));
  ASSERT_EQ(p.shells.size(), 3u);
  EXPECT_EQ(p.shells[0].file, kProgram + "Lang\\Deutsch.chm");
  EXPECT_EQ(p.shells[0].verb, "open");
  EXPECT_EQ(p.shells[0].showCode, 1);  // SW_SHOWNORMAL
  EXPECT_EQ(p.shells[0].parameters, "");
  EXPECT_EQ(p.shells[0].folder, "");
  // The English help is opened without a test: the shell tells when it is missing.
  EXPECT_EQ(p.shells[1].file, kProgram + "Lang\\English.chm");
  EXPECT_EQ(p.shells[2].file, kProgram + "Lang\\English.chm");

  p.shellResult = 2;  // ERROR_FILE_NOT_FOUND
  EXPECT_FALSE(OpenHelpFile(p, kProgram, "English"));
}

// The keys the program looks up for its messages and for captions it builds itself, which no
// window's table holds.
constexpr std::string_view kMessageKeys[] = {
    "author",          "version",         "clearhistory",       "clearhistory2",
    "allfiles",        "exefiles",        "wavfiles",           "plugins",
    "selectfile",      "selectdirectory", "cannotusehotkey",    "erroraliasname",
    "aliasesnotsaved", "checkingalias",   "replacepath",        "deletethisalias",
    "decheckcomplete", "decheckfailed",   "generationfilelist", "aliashint",
    "sysaliashint",    "statusloaded",    "statusunloaded",     "badplugin",
    "aliasesnotstored"};

std::vector<std::span<const TextTarget>> EveryWindowsTargets() {
  return {AboutBoxTextTargets(), SettingsDialogTextTargets(), SettingsDialogTooltipTargets(),
          ConsoleTextTargets()};
}

// Every interface-text key the program names: its windows' texts and its messages'.
std::set<std::string> ProgramKeys() {
  std::set<std::string> keys(std::begin(kMessageKeys), std::end(kMessageKeys));
  for (const auto targets : EveryWindowsTargets()) {
    for (const TextTarget& t : targets) keys.insert(std::string(t.key));
  }
  return keys;
}

// The file's lines as the program reads them: its text, in UTF-8 without the mark.
std::vector<std::string> LanguageFileLines(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  test::FakePlatform platform;
  platform.PutFile("C:\\file.lng", bytes);
  TextForm form;
  return SplitLines(ReadTextFile(platform, "C:\\file.lng", form).data);
}

// The bytes of a shipped file.
std::string FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::filesystem::path ShippedLanguage(const char* name) {
  return std::filesystem::path(KORVEX_LANG_DIR) / (std::string(name) + ".lng");
}

std::vector<std::string> EnglishLines() {
  return LanguageFileLines(ShippedLanguage(kEnglishLanguage));
}

// The entries of a shipped language file, checked for what makes a line silently useless: no
// separator, a second separator that cuts the value, an empty value, a key given twice.
std::map<std::string, std::string> ShippedEntries(const std::vector<std::string>& lines,
                                                  const std::string& file) {
  std::map<std::string, std::string> entries;
  if (lines.size() < 2) {
    ADD_FAILURE() << file << ": no author and version lines";
    return entries;
  }
  EXPECT_EQ(lines[0].rfind("author = ", 0), 0u) << file;
  EXPECT_EQ(lines[1].rfind("version = ", 0), 0u) << file;
  for (const std::string& line : lines) {
    const std::size_t first = line.find(kLanguageSeparator);
    if (first == std::string::npos) {
      ADD_FAILURE() << file << ": not an entry: " << line;
      continue;
    }
    EXPECT_EQ(line.find(kLanguageSeparator, first + 1), std::string::npos)
        << file << ": the value would be cut: " << line;
    const LanguageLine entry = SplitLanguageLine(line);
    EXPECT_FALSE(entry.value.empty()) << file << ": " << line;
    EXPECT_TRUE(entries.emplace(entry.key, entry.value).second)
        << file << ": duplicate key: " << entry.key;
  }
  return entries;
}

TEST(EnglishFile, ParsesWithOneEntryPerKeyAndAWordForEveryKey) {
  const std::vector<std::string> lines = EnglishLines();
  ASSERT_GT(lines.size(), 2u) << KORVEX_LANG_DIR;
  const std::map<std::string, std::string> entries = ShippedEntries(lines, "English.lng");

  const TSettingsLanguage english = WithLines(lines);
  const std::set<std::string> named = ProgramKeys();
  // Each window's texts and the messages' keys name 252 keys, none twice.
  EXPECT_EQ(named.size(), 252u);
  for (const std::string& key : named) {
    EXPECT_TRUE(entries.count(key)) << "missing key: " << key;
    EXPECT_NE(InterfaceText(english, key), key) << key;
  }
  for (const auto& [key, value] : entries) {
    EXPECT_TRUE(named.count(key)) << "key the program never asks for: " << key;
  }
}

// A key missing from a translation shows the key itself; the shipped ones are whole.
TEST(ShippedLanguages, EveryFileHoldsEveryEnglishKeyAndNoOther) {
  const std::map<std::string, std::string> english = ShippedEntries(EnglishLines(), "English.lng");
  ASSERT_FALSE(english.empty());
  std::set<std::string> languages;
  for (const auto& item : std::filesystem::directory_iterator(KORVEX_LANG_DIR)) {
    if (item.path().extension() != ".lng") continue;
    const std::string file = item.path().filename().string();
    languages.insert(item.path().stem().string());
    const std::vector<std::string> lines = LanguageFileLines(item.path());
    const std::map<std::string, std::string> entries = ShippedEntries(lines, file);
    for (const auto& [key, value] : english) {
      EXPECT_TRUE(entries.count(key)) << file << ": missing key: " << key;
    }
    for (const auto& [key, value] : entries) {
      EXPECT_TRUE(english.count(key)) << file << ": key English does not have: " << key;
    }
    // A file beyond ASCII is UTF-8 with the mark: it reads the same under every code page,
    // where an ANSI one would show another letter for every umlaut on a Russian system.
    const std::string bytes = FileBytes(item.path());
    if (!IsAsciiText(bytes)) {
      EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF", 0), 0u) << file << ": no UTF-8 mark";
      EXPECT_TRUE(IsValidUtf8(bytes)) << file << ": not UTF-8";
    }
  }
  EXPECT_TRUE(languages.count("English"));
  EXPECT_TRUE(languages.count("German"));
}

// Translated words, looked up as the windows look them up.
TEST(ShippedLanguages, GermanGivesGermanWords) {
  const TSettingsLanguage german = WithLines(LanguageFileLines(ShippedLanguage("German")));
  EXPECT_EQ(InterfaceText(german, "cancel"), "Abbrechen");
  EXPECT_EQ(InterfaceText(german, "aboutprogram"), "\u00DCber Korvex");
  EXPECT_EQ(ClearHistoryCaption(german, 12), "Verlauf leeren: 12 Zeilen");
  for (auto targets : {AboutBoxTextTargets(), SettingsDialogTextTargets(),
                       SettingsDialogTooltipTargets(), ConsoleTextTargets()}) {
    for (const Caption& caption : Captions(german, targets)) {
      EXPECT_FALSE(caption.text.empty()) << caption.control;
    }
  }
}

TEST(EnglishFile, GivesWordsForEveryControlOfEveryWindow) {
  const TSettingsLanguage english = WithLines(EnglishLines());
  for (auto targets : {AboutBoxTextTargets(), SettingsDialogTextTargets(),
                       SettingsDialogTooltipTargets(), ConsoleTextTargets()}) {
    const std::vector<Caption> captions = Captions(english, targets);
    ASSERT_EQ(captions.size(), targets.size());
    for (std::size_t i = 0; i < targets.size(); ++i) {
      EXPECT_EQ(captions[i].control, targets[i].control);
      EXPECT_EQ(captions[i].listItem, targets[i].listItem);
      EXPECT_NE(captions[i].text, targets[i].key) << targets[i].control;
    }
  }
  const auto console = Captions(english, ConsoleTextTargets());
  EXPECT_EQ(console.front().text, "Korvex");
  EXPECT_EQ(console.back().control, "mnuExit");
  EXPECT_EQ(console.back().text, "Exit");
}

TEST(TextTargets, NameEveryControlOnceAndKeepListItemsTogether) {
  const std::set<std::string> known = ProgramKeys();
  std::size_t lookups = 0;
  for (auto targets : {AboutBoxTextTargets(), SettingsDialogTextTargets(), ConsoleTextTargets()}) {
    lookups += targets.size();
    std::set<std::string_view> controls;
    std::string_view previous;
    for (const TextTarget& t : targets) {
      EXPECT_TRUE(known.count(std::string(t.key))) << t.key;
      // A list is cleared before its first item and filled in one run.
      const bool continuesList = t.listItem && t.control == previous;
      if (!continuesList) {
        EXPECT_TRUE(controls.insert(t.control).second) << t.control;
      }
      previous = t.listItem ? t.control : std::string_view();
    }
  }
  // The three windows take 221 texts: the about box 5, the settings dialog 197, the console 19.
  EXPECT_EQ(lookups, 221u);
  EXPECT_EQ(AboutBoxTextTargets().size(), 5u);
  EXPECT_EQ(ConsoleTextTargets().size(), 19u);
}

// The page of a settings dialog's control, the alias editor's own among them; -1 for the frame.
int DialogPageOf(std::string_view control) {
  const int page = PageOfControl(control);
  if (page >= 0) return page;
  return FindAliasEditorRow(control) >= 0 ? kEditConfigPage : -1;
}

// The texts are applied as the dialog shows its pages: the frame's, then page by page in the
// page list's order, each page's captions in its rows' order (which is Tab's), a list's items
// right after its caption.
TEST(TextTargets, FollowThePageListPageByPage) {
  std::vector<int> runs;  // the page of each run of texts, -1 for the frame
  for (const TextTarget& t : SettingsDialogTextTargets()) {
    const int page = DialogPageOf(t.control);
    if (runs.empty() || runs.back() != page) runs.push_back(page);
  }
  std::vector<int> pageList{-1};
  for (int page = 0; page < static_cast<int>(kSettingsPageCount); ++page) pageList.push_back(page);
  EXPECT_EQ(runs, pageList);
}

// The dialog's texts read off its tables are the texts the language file lists for the dialog:
// the same keys, each once, in one run of the file; each page's texts in a run of their own; and
// each list's items in the file's order, which is the order the list shows them in.
TEST(TextTargets, TheDialogsTextsAreTheLanguageFilesInItsOrder) {
  std::vector<std::string> file;
  for (const std::string& line : EnglishLines()) file.emplace_back(SplitLanguageLine(line).key);
  ASSERT_FALSE(file.empty());
  std::map<std::string, const TextTarget*> targets;
  for (const TextTarget& t : SettingsDialogTextTargets()) {
    EXPECT_TRUE(targets.emplace(std::string(t.key), &t).second) << t.key << " twice";
  }
  std::vector<std::size_t> lines;  // where the dialog's keys stand in the file
  for (std::size_t i = 0; i < file.size(); ++i) {
    if (targets.count(file[i])) lines.push_back(i);
  }
  ASSERT_EQ(lines.size(), targets.size()) << "keys the file does not have";
  EXPECT_EQ(lines.back() - lines.front() + 1, lines.size()) << "the dialog's texts are not one run";
  EXPECT_EQ(file[lines.front()], "settings");

  std::set<int> pagesSeen;
  int page = -2;
  std::map<std::string_view, std::vector<std::string_view>> items;
  for (std::size_t line : lines) {
    const TextTarget& t = *targets[file[line]];
    const int now = DialogPageOf(t.control);
    if (now != page) {
      EXPECT_TRUE(pagesSeen.insert(now).second) << "page " << now << " in two runs at " << t.key;
      page = now;
    }
    if (t.listItem) items[t.control].push_back(t.key);
  }
  std::map<std::string_view, std::vector<std::string_view>> derived;
  for (const TextTarget& t : SettingsDialogTextTargets()) {
    if (t.listItem) derived[t.control].push_back(t.key);
  }
  EXPECT_EQ(derived, items);
  EXPECT_EQ(derived["lstSettings"].size(), kSettingsPageCount);
}

}  // namespace
}  // namespace kvx
