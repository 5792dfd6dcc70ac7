// The Start menu plug-in's rules: what is left out, which of several alike shortcuts is kept, and
// which names are offered for a typed text.
#include "ProgramCatalog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace startmenu {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Changes A to Z only, whatever the locale; other bytes, such as those of UTF-8 letters, pass
// through. The text is taken by value, so the caller's string stays as it was.
std::string AsciiLower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Pairs the text as shown with its lower-case form. Tests see the first in the offered names,
// while typed text arrives in lower case.
Name N(const std::string& text) {
  return {text, AsciiLower(text)};
}

// Target, arguments and folder are stored in lower case, which is why later checks expect
// "c:\\new.exe" for "C:\\new.exe". The localized name stays unset; tests that need one assign it
// afterwards.
Shortcut S(const std::string& name, const std::string& target, Place place = Place::UserPrograms,
           const std::string& arguments = "", const std::string& folder = "") {
  Shortcut s;
  s.place = place;
  s.launch = "c:\\start menu\\" + name + ".lnk";
  s.fileName = N(name);
  s.target = AsciiLower(target);
  s.arguments = AsciiLower(arguments);
  s.folder = AsciiLower(folder);
  return s;
}

// Lowers the typed text before Match sees it, so the tests do not show Match handling capitals
// itself. Match fills in pointers to names; copying the strings lets the result outlive the
// catalog, which may be a temporary.
std::vector<std::string> Offered(const Catalog& catalog, const std::string& typed) {
  std::vector<const std::string*> found;
  catalog.Match(AsciiLower(typed), found);
  std::vector<std::string> names;
  for (const std::string* name : found) names.push_back(*name);
  return names;
}

TEST(StartMenuCatalog, LeavesOutUninstallersHelpAndReadMesByTheirRule) {
  struct Case {
    const char* name;
    const char* target;
    const char* arguments;
    LeftOut why;
  };
  // Either the target or the name can decide. "Report Builder deinstallieren" starts the same
  // builder.exe as the first row, without arguments, so its name alone leaves it out. For msiexec
  // the arguments decide: /x is an uninstaller, /f a repair that stays. "Read Me" opens notes.txt
  // in notepad, so again the name counts.
  const Case cases[] = {
      {"Report Builder", "C:\\Apps\\builder.exe", "", LeftOut::No},
      {"Remove Report Builder", "C:\\Apps\\unins000.exe", "", LeftOut::Uninstaller},
      {"Builder Setup", "C:\\Apps\\Uninstall.exe", "/S", LeftOut::Uninstaller},
      {"Tool", "C:\\Apps\\uninst.exe", "", LeftOut::Uninstaller},
      {"Tool", "C:\\Apps\\deinstall.exe", "", LeftOut::Uninstaller},
      {"Tool", "C:\\Windows\\unwise.exe", "", LeftOut::Uninstaller},
      {"Tool", "C:\\Windows\\System32\\msiexec.exe", "/x {1234}", LeftOut::Uninstaller},
      {"Tool repair", "C:\\Windows\\System32\\msiexec.exe", "/f {1234}", LeftOut::No},
      {"Uninstall Report Builder", "C:\\Apps\\builder.exe", "--remove", LeftOut::Uninstaller},
      {"Report Builder deinstallieren", "C:\\Apps\\builder.exe", "", LeftOut::Uninstaller},
      {"Builder Help", "C:\\Apps\\builder.chm", "", LeftOut::Help},
      {"Old Help", "C:\\Apps\\BUILDER.HLP", "", LeftOut::Help},
      {"Help Viewer", "C:\\Windows\\hh.exe", "builder.chm", LeftOut::Help},
      {"Notes", "C:\\Apps\\ReadMe.txt", "", LeftOut::ReadMe},
      {"Notes", "C:\\Apps\\liesmich.rtf", "", LeftOut::ReadMe},
      {"Read Me", "C:\\Windows\\notepad.exe", "C:\\Apps\\notes.txt", LeftOut::ReadMe},
      {"Builder Liesmich", "C:\\Windows\\notepad.exe", "x.txt", LeftOut::ReadMe},
      {"Helper", "C:\\Apps\\helper.exe", "", LeftOut::No},  // "help" is not a rule of names
      {"Shell item", "", "", LeftOut::No},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " -> " + c.target);
    EXPECT_EQ(WhyLeftOut(S(c.name, c.target, Place::UserPrograms, c.arguments)), c.why);
  }
  // The localized name counts as much as the file's.
  Shortcut localized = S("Report Builder", "C:\\Apps\\builder.exe");
  // The file name and target are those of the first row, which is kept, so only this name can
  // cause the result.
  localized.localized = N("Report Builder entfernen (Deinstallation)");
  EXPECT_EQ(WhyLeftOut(localized), LeftOut::Uninstaller);
}

TEST(StartMenuCatalog, TheFileNameShownIsTheNameWithoutItsLastExtension) {
  EXPECT_EQ(FileNameShown("Report Builder.lnk"), "Report Builder");
  // Only the part after the last dot goes, so the version number keeps its own dot.
  EXPECT_EQ(FileNameShown("Tool 2.0.url"), "Tool 2.0");
  EXPECT_EQ(FileNameShown("NoExtension"), "NoExtension");
  // Cutting here would leave an empty name, so a leading dot does not start an extension.
  EXPECT_EQ(FileNameShown(".lnk"), ".lnk");
}

TEST(StartMenuCatalog, KeepsOneOfShortcutsAlikeInPlaceOrder) {
  // The first four agree in target, arguments and folder, so one survives. The winner stands
  // third, which shows that the place decides and not the position in the list. The next two
  // differ from them in one field each and therefore stay.
  const Catalog catalog({
      S("Desktop Copy", "C:\\a.exe", Place::CommonDesktop, "-x", "C:\\w"),
      S("All Users Copy", "C:\\a.exe", Place::CommonPrograms, "-x", "C:\\w"),
      S("User Copy", "C:\\a.exe", Place::UserPrograms, "-x", "C:\\w"),
      S("My Desktop Copy", "C:\\a.exe", Place::UserDesktop, "-x", "C:\\w"),
      S("Other Arguments", "C:\\a.exe", Place::CommonDesktop, "-y", "C:\\w"),
      S("Other Folder", "C:\\a.exe", Place::CommonDesktop, "-x", "C:\\v"),
      // Nothing to compare by: each is its own.
      S("Shell One", "", Place::UserPrograms),
      S("Shell Two", "", Place::UserPrograms),
  });
  // Every name in the list holds an "o", so a duplicate that was wrongly kept would show up here.
  EXPECT_THAT(Offered(catalog, "o"), ElementsAre("Other Arguments", "Other Folder", "Shell One",
                                                 "Shell Two", "User Copy"));
  // Of two programs with one name, the first place's keeps it.
  const Catalog named({S("Editor", "C:\\old.exe", Place::UserDesktop),
                       S("editor", "C:\\new.exe", Place::CommonPrograms)});
  // "Editor" and "editor" count as one name although their targets differ. The Programs entry wins
  // over the desktop one listed before it.
  EXPECT_THAT(Offered(named, "ed"), ElementsAre("editor"));
  // ASSERT stops the test here, because the next line dereferences the pointer.
  ASSERT_NE(named.Find("editor"), nullptr);
  EXPECT_EQ(named.Find("editor")->target, "c:\\new.exe");
}

TEST(StartMenuCatalog, OffersTheNamesThatHoldTheTypedLettersInOrder) {
  const Catalog catalog({
      S("Report Builder", "C:\\rb.exe"),
      S("Zeta Common Tool", "C:\\zct.exe"),
      S("Visual Studio Code", "C:\\code.exe"),
      S("Notepad", "C:\\notepad.exe"),
      S("Notepad++", "C:\\npp.exe"),
  });
  struct Case {
    const char* typed;
    std::vector<std::string> offered;
  };
  // In "rpt bld" the letters r, p, t come from "Report", then the blank, then b, l, d from
  // "Builder". "tz" fails on "Zeta Common Tool" because no z follows a t.
  const Case cases[] = {
      {"note", {"Notepad", "Notepad++"}},  // a start, in name order
      {"builder", {"Report Builder"}},     // a later word
      {"ZCT", {"Zeta Common Tool"}},       // initials, either case
      {"vsc", {"Visual Studio Code"}},
      {"rpt bld", {"Report Builder"}},  // letters in order, the blank too
      {"tz", {}},                       // not in that order
      {"notepad++", {"Notepad++"}},
      {"", {}},  // an empty line offers nothing
      {"q", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Whole vectors are compared, so the order of the names counts as well as which ones are
    // there.
    EXPECT_EQ(Offered(catalog, c.typed), c.offered);
  }
}

TEST(StartMenuCatalog, BothNamesFindAProgramWhichIsOfferedOnce) {
  Shortcut s = S("Report Builder", "C:\\rb.exe");
  s.localized = N("Berichte Bauen");
  const Catalog catalog({s, S("Other", "C:\\o.exe")});
  EXPECT_THAT(Offered(catalog, "ber"), ElementsAre("Berichte Bauen"));
  // "Berichte Bauen" has no p, so only the file's name can match, and that is the one offered.
  EXPECT_THAT(Offered(catalog, "report"), ElementsAre("Report Builder"));
  // Both match "b": the shown name alone is offered.
  EXPECT_THAT(Offered(catalog, "b"), ElementsAre("Berichte Bauen"));
  // Find accepts either name as a whole line and ignores blanks and tabs around it.
  for (const char* line : {"berichte bauen", "report builder", "  report builder\t"}) {
    SCOPED_TRACE(line);
    ASSERT_NE(catalog.Find(line), nullptr);
    EXPECT_EQ(catalog.Find(line)->target, "c:\\rb.exe");
  }
  EXPECT_EQ(catalog.Find("report"), nullptr);  // the whole line names the program
  EXPECT_EQ(catalog.Find("report builder x"), nullptr);
  EXPECT_EQ(catalog.Find(""), nullptr);
}

TEST(StartMenuCatalog, ShortcutsLeftOutOrWithoutANameAreNotOffered) {
  const Catalog catalog({S("Uninstall Tool", "C:\\t.exe"), S("", "C:\\n.exe"),
                         S("Tool", "C:\\t.exe", Place::UserPrograms, "-run")});
  // Three go in and one stays: the first is left out as an uninstaller by its name, the second has
  // no name. The first and third share a target but differ in arguments, so they are not merged as
  // alike.
  EXPECT_EQ(catalog.size(), 1u);
  EXPECT_THAT(Offered(catalog, "t"), ElementsAre("Tool"));
  EXPECT_THAT(Offered(Catalog(), "t"), IsEmpty());
}

}  // namespace
}  // namespace startmenu
