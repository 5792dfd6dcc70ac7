#include "dialogs/AliasEditorModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "plugins/Plugins.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"
#include "support/FakePlatform.h"

namespace kvx {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using F = AliasField;
// The fixture puts this text into the language lines under erroraliasname. Tests then expect it as
// the preview of a line that lacks a name or an action, and expect ApplyFullLine to refuse it as
// an alias.
constexpr char kError[] = "Enter an alias name and an action";

// The editor over the in-memory platform, filled from `aliases`; D:\My Docs and C:\Tools exist.
class AliasEditorTest : public ::testing::Test {
 protected:
  AliasEditorTest() {
    settings.LoadFrom(IniFile(), true);
    settings.Language.Lines = {std::string("erroraliasname = ") + kError};
    // The platform has to know these folders because Add makes a file manager alias for a folder
    // that exists and a plain file alias for other paths. Without this line D:\My Docs would come
    // out as a file.
    platform.AddFolder("D:\\My Docs");
    platform.AddFolder("C:\\Tools");
  }

  // Fills and opens the page at `start`, as showing the dialog does.
  void Open(std::vector<std::string> lines, std::size_t start = 0) {
    aliases = lines;
    model.Fill(aliases);
    model.Open(start);
  }
  std::string Selected() const {
    return model.Selected() ? model.Lines()[*model.Selected()] : std::string("<none>");
  }

  test::FakePlatform platform;
  TSettings settings;
  LineList aliases;
  // Declared after platform and settings because it is built from them, and members are
  // constructed in declaration order. It is also built before the constructor body runs, so the
  // language text set there has to be read when it is needed, not at construction.
  AliasEditorModel model{platform, settings};
};

// Empty text gives the field's default item: 1 for state and priori, 0 for history and top. Priori
// values start at -1, so the item is the value plus one: "2" is item 3, and "3" lies past the end.
TEST(AliasEditorConversions, StoredValueToComboItem) {
  struct Case {
    F field;
    const char* stored;
    // No item means that the stored text can't be shown. It is kept apart from the default item,
    // so that a bad number isn't mistaken for a default and lost.
    std::optional<int> item;
  };
  // A leading plus and leading zeros are accepted, blanks and a sign without digits are not.
  // 99999999999 doesn't fit 32 bits and must not wrap into a valid item, nor may the lowest 32-bit
  // number when it is shifted for priori. Text fields give no item even for empty text.
  const Case cases[] = {
      {F::state, "", 1},
      {F::state, "0", 0},
      {F::state, "5", 5},
      {F::state, "03", 3},
      {F::state, "+2", 2},
      {F::state, "6", std::nullopt},
      {F::state, "-1", std::nullopt},
      {F::state, "abc", std::nullopt},
      {F::state, " 3", std::nullopt},
      {F::state, "3 ", std::nullopt},
      {F::state, "+", std::nullopt},
      {F::state, "+-1", std::nullopt},
      {F::state, "99999999999", std::nullopt},
      {F::history, "", 0},
      {F::history, "2", 2},
      {F::history, "3", std::nullopt},
      {F::top, "", 0},
      {F::top, "1", 1},
      {F::top, "x1", std::nullopt},
      {F::priori, "", 1},
      {F::priori, "-1", 0},
      {F::priori, "0", 1},
      {F::priori, "2", 3},
      {F::priori, "3", std::nullopt},
      {F::priori, "-2", std::nullopt},
      {F::priori, "-2147483648", std::nullopt},
      {F::alias, "1", std::nullopt},
      {F::comment, "", std::nullopt},
  };
  for (const Case& c : cases) {
    // The enum value serves as the index into the table of names, so both have to keep the same
    // order.
    EXPECT_EQ(ComboItemForValue(c.field, c.stored), c.item)
        << kAliasFieldNames[static_cast<std::size_t>(c.field)] << " \"" << c.stored << '"';
  }
}

// Goes from item to stored text and back. If the two directions disagreed, showing a line and
// picking the item already shown would change the stored value.
TEST(AliasEditorConversions, ComboItemToStoredValueAndBack) {
  struct Case {
    F field;
    std::vector<std::string> values;  // per item
  };
  const Case cases[] = {
      {F::state, {"0", "1", "2", "3", "4", "5"}},
      {F::history, {"0", "1", "2"}},
      {F::top, {"0", "1", "2"}},
      {F::priori, {"-1", "0", "1", "2"}},
  };
  for (const Case& c : cases) {
    // An ASSERT, because the loop below indexes the expected values by item and would read past
    // them if the combo had more items than the table.
    ASSERT_EQ(ComboItemCount(c.field), static_cast<int>(c.values.size()));
    for (int item = 0; item < ComboItemCount(c.field); ++item) {
      const std::string value = ValueForComboItem(c.field, item);
      EXPECT_EQ(value, c.values[static_cast<std::size_t>(item)]);
      EXPECT_EQ(ComboItemForValue(c.field, value), item) << value;
    }
  }
  for (F text : {F::alias, F::action, F::param, F::dir, F::comment}) {
    EXPECT_FALSE(IsComboField(text));
    EXPECT_EQ(ComboItemCount(text), 0);
  }
}

TEST(AliasEditorConversions, BarsAndLineBreaksNeverReachALine) {
  struct Case {
    F field;
    const char* text;
    std::string clean;
  };
  const Case cases[] = {
      {F::param, "a|b|",
       "a\u00A6"
       "b\u00A6"},
      {F::alias, "n|p", "np"},
      {F::action, "|notepad.exe", "notepad.exe"},
      {F::dir, "C:\\x|", "C:\\x"},
      {F::comment, "a | b", "a  b"},
      {F::param, "one\r\ntwo\n", "onetwo"},
      {F::action, "C:\\x.exe\r\n", "C:\\x.exe"},
      {F::alias, "plain", "plain"},
  };
  for (const Case& c : cases) EXPECT_EQ(CleanFieldText(c.field, c.text), c.clean) << c.text;
}

TEST(AliasEditorConversions, TypedCharacters) {
  struct Case {
    F field;
    char32_t typed;
    std::optional<char32_t> result;
  };
  const Case cases[] = {
      {F::alias, ' ', std::nullopt}, {F::alias, '|', std::nullopt},   {F::alias, 'a', 'a'},
      {F::action, ' ', ' '},         {F::action, '|', std::nullopt},  {F::param, '|', U'\u00A6'},
      {F::param, ' ', ' '},          {F::comment, '|', std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(TypedFieldChar(c.field, c.typed), c.result);
}

// The last part of the path becomes the name, with blanks turned into underscores; a trailing
// backslash is ignored and a drive colon also ends the folder part. The derived name loses its
// last extension as well: archive.tar.gz gives archive.tar. A dot at the very start is no
// extension, so .profile stays whole.
TEST(AliasEditorNames, DerivedFromPaths) {
  struct Case {
    const char* path;
    const char* folderName;
    const char* derived;
  };
  const Case cases[] = {
      {"C:\\Program Files\\My Tool.exe", "My_Tool.exe", "My_Tool"},
      {"D:\\My Docs", "My_Docs", "My_Docs"},
      {"D:\\x\\read me.txt", "read_me.txt", "read_me"},
      {"D:\\x\\archive.tar.gz", "archive.tar.gz", "archive.tar"},
      {"C:\\Tools\\", "Tools", "Tools"},
      {"D:\\", "D", "D"},
      {"E:setup.exe", "setup.exe", "setup"},
      {"C:\\x\\.profile", ".profile", ".profile"},
      {"calc", "calc", "calc"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AliasNameForFolder(c.path), c.folderName) << c.path;
    EXPECT_EQ(DerivedAliasName(c.path), c.derived) << c.path;
  }
}

// A start path ends in exactly one backslash. A drive root arrives with its own, so adding one
// blindly would give "C:\\" a second.
TEST(AliasEditorNames, StartPathFromChosenFolder) {
  struct Case {
    const char* folder;
    const char* path;
  };
  const Case cases[] = {
      {"C:\\Tools", "C:\\Tools\\"},
      {"C:\\", "C:\\"},
      {"C:\\Tools\\", "C:\\Tools\\"},
      {"\\\\srv\\share", "\\\\srv\\share\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(StartPathForFolder(c.folder), c.path) << c.folder;
}

// An existing folder becomes the parameter of the file manager, a file becomes the action itself,
// and text that gives no path yields the line for a blank alias.
TEST_F(AliasEditorTest, LineForAddTextByFolderAndFileRules) {
  struct Case {
    const char* text;
    const char* fileManager;
    const char* line;
  };
  // In the row with a bar, the bar has to go before the name is derived. C:\a|b.exe x becomes
  // C:\ab.exe x, whose last extension is ".exe x", and that leaves ab as the name.
  const Case cases[] = {
      {"D:\\My Docs", "explorer.exe", "My_Docs|explorer.exe|D:\\My Docs"},
      {"D:\\x\\read me.txt", "explorer.exe", "read_me|D:\\x\\read me.txt"},
      {"C:\\Tools\\", "C:\\fm\\tc.exe", "Tools|C:\\fm\\tc.exe|C:\\Tools\\"},
      {"D:\\", "explorer.exe", "D|explorer.exe|D:\\"},
      // A path that no longer exists is taken as a file.
      {"D:\\Gone Folder", "explorer.exe", "Gone_Folder|D:\\Gone Folder"},
      // A console line handed over by "New alias..." may hold bars.
      {"C:\\a|b.exe x", "explorer.exe", "ab|C:\\ab.exe x"},
      {"!@#$%^&*()", "explorer.exe", "alias_name|C:\\Path\\To\\Document.exe"},
      {"", "explorer.exe", "alias_name|C:\\Path\\To\\Document.exe"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LineForAddText(platform, c.text, c.fileManager), c.line) << c.text;
  }
}

TEST_F(AliasEditorTest, OpeningSelectsTheStartPositionOrTheFirstAlias) {
  struct Case {
    std::size_t start;
    std::optional<std::size_t> selected;
  };
  const Case cases[] = {{0, 0}, {2, 2}, {3, 0}, {40000, 0}};
  for (const Case& c : cases) {
    aliases = {"a|1", "b|2", "c|3"};
    model.Fill(aliases);
    EXPECT_EQ(model.Open(c.start), EditorFocus::list);
    EXPECT_EQ(model.Selected(), c.selected) << c.start;
    EXPECT_TRUE(model.ControlsShown());
    EXPECT_EQ(model.Range().max, 2u);
    EXPECT_TRUE(model.Range().enabled);
  }
}

TEST_F(AliasEditorTest, FieldControlsShowTheSelectedLine) {
  Open({"np|notepad.exe|%1|C:\\w\\|3|2|1|-1|Editor", "x|y"});
  EXPECT_EQ(model.FieldText(F::alias), "np");
  EXPECT_EQ(model.FieldText(F::action), "notepad.exe");
  EXPECT_EQ(model.FieldText(F::param), "%1");
  EXPECT_EQ(model.FieldText(F::dir), "C:\\w\\");
  EXPECT_EQ(model.FieldText(F::comment), "Editor");
  EXPECT_EQ(model.ComboItem(F::state), 3);
  EXPECT_EQ(model.ComboItem(F::history), 2);
  EXPECT_EQ(model.ComboItem(F::top), 1);
  EXPECT_EQ(model.ComboItem(F::priori), 0);

  // The second line stops after its action. The missing fields read as empty text, so the combos
  // show their defaults, 1, 0, 0 and 1, not the items left over from the first line.
  model.Select(1);
  EXPECT_EQ(model.FieldText(F::param), "");
  EXPECT_EQ(model.ComboItem(F::state), 1);
  EXPECT_EQ(model.ComboItem(F::history), 0);
  EXPECT_EQ(model.ComboItem(F::top), 0);
  EXPECT_EQ(model.ComboItem(F::priori), 1);
  EXPECT_EQ(model.PreviewText(), "x|y");

  model.Select(2);  // past the end: ignored
  EXPECT_EQ(model.Selected(), 1u);
}

// A changed field makes the model rebuild the selected line: default values become empty and
// trailing bars are cut, while bars in the middle stay to hold the later fields in place.
TEST_F(AliasEditorTest, FieldChangeRewritesOnlyTheSelectedLineInCompactForm) {
  struct Case {
    const char* what;
    const char* line;
    F field;
    const char* text;  // for a text box
    int item;          // for a combo
    const char* expected;
  };
  // In the first row, priority item 2 is stored as 1 and lands in the eighth field, behind history
  // 2 and top 1. In the row named "name", renaming also drops the state 1 written out in the old
  // line, since 1 is the default. A state of 9, which the combo can't show, survives a change of
  // another field.
  const Case cases[] = {
      {"priority keeps top 1 and history 2", "x|y||||2|1", F::priori, nullptr, 2, "x|y||||2|1|1"},
      {"state maximized", "np|notepad.exe", F::state, nullptr, 3, "np|notepad.exe|||3"},
      {"state back to normal", "np|notepad.exe|||3", F::state, nullptr, 1, "np|notepad.exe"},
      {"history never", "np|notepad.exe", F::history, nullptr, 2, "np|notepad.exe||||2"},
      {"priority low", "np|notepad.exe", F::priori, nullptr, 0, "np|notepad.exe||||||-1"},
      {"top always", "np|a|||9", F::top, nullptr, 1, "np|a|||9||1"},
      {"comment", "np|notepad.exe|||3", F::comment, "x", 0, "np|notepad.exe|||3||||x"},
      {"parameters", "np|n.exe||||||1|c", F::param, "%1", 0, "np|n.exe|%1|||||1|c"},
      {"start path emptied", "np|n.exe|a|b|c", F::dir, "", 0, "np|n.exe|a||c"},
      {"name", "np|notepad.exe|||1", F::alias, "ed", 0, "ed|notepad.exe"},
      {"action", "np|notepad.exe", F::action, "C:\\w\\ed.exe", 0, "np|C:\\w\\ed.exe"},
  };
  for (const Case& c : cases) {
    // The neighbours carry a state and a history of their own, so a value written to or read from
    // the wrong row would show up.
    Open({"first|1|||3", c.line, "last|2||||1"});
    model.Select(1);
    // A null text marks a combo row. Empty text is a real edit, as in the row that empties the
    // start path, so the pointer is tested and not the length.
    if (c.text) {
      model.SetFieldText(c.field, c.text);
    } else {
      model.PickComboItem(c.field, c.item);
    }
    EXPECT_THAT(model.Lines(), ElementsAre("first|1|||3", c.expected, "last|2||||1")) << c.what;
    EXPECT_EQ(model.PreviewText(), c.expected) << c.what;
  }
}

TEST_F(AliasEditorTest, BrowsingLeavesLinesAsTheyWere) {
  // These lines would change if they were rebuilt: abc would gain a bar in front, the ten-part
  // line would lose its j, and the defaults 1|0 would vanish. They stay whole only if a text equal
  // to the shown one causes no rewrite.
  const std::vector<std::string> lines = {"abc", "a|b|c|d|e|f|g|h|i|j", "np|notepad.exe|||1|0", "",
                                          "x|y|||9"};
  Open(lines);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    model.Select(i);
    // The page puts the shown texts back into its boxes, which reports them as changes.
    for (F f : {F::alias, F::action, F::param, F::dir, F::comment}) {
      // A copy is passed, so that the argument doesn't refer to text that the call may rewrite.
      model.SetFieldText(f, std::string(model.FieldText(f)));
    }
  }
  EXPECT_THAT(model.Lines(), ElementsAreArray(lines));
}

// The preview shows the line as an edit would store it, not as it is stored now. A state of 03
// selects item 3 and previews as 3. A line without a bar is an action without a name, so abc shows
// the error text.
TEST_F(AliasEditorTest, PreviewBuiltFromTheControls) {
  struct Case {
    const char* line;
    std::string preview;
  };
  const Case cases[] = {
      {"np|notepad.exe|||1|0", "np|notepad.exe"},
      {"np|a|||03", "np|a|||3"},
      // A combo showing no item keeps the stored value.
      {"np|a|||9|x", "np|a|||9|x"},
      {"|notepad.exe", kError},
      {"np|", kError},
      {"abc", kError},
  };
  for (const Case& c : cases) {
    Open({c.line});
    EXPECT_EQ(model.PreviewText(), c.preview) << c.line;
  }
  // The error text lasts no longer than its cause: filling the emptied action brings the normal
  // preview back, with the name untouched.
  Open({"np|notepad.exe"});
  model.SetFieldText(F::action, "");
  EXPECT_EQ(model.PreviewText(), kError);
  model.SetFieldText(F::action, "n.exe");
  EXPECT_EQ(model.PreviewText(), "np|n.exe");
}

// The four combo fields hold max, never, 9 and -7, none of which has an item. Edits of the comment
// and the parameters must carry them along as raw text, because a rebuild from combo items alone
// would replace them with defaults.
TEST_F(AliasEditorTest, BadStoredNumbersStayUntilTheUserPicks) {
  Open({"a|1", "np|notepad.exe|x|d|max|never|9|-7|c", "b|2"});
  model.Select(1);
  for (F f : {F::state, F::history, F::top, F::priori}) {
    EXPECT_EQ(model.ComboItem(f), std::nullopt) << kAliasFieldNames[static_cast<std::size_t>(f)];
  }
  model.SetFieldText(F::comment, "note");
  model.SetFieldText(F::param, "y");
  EXPECT_EQ(model.Lines()[1], "np|notepad.exe|y|d|max|never|9|-7|note");
  // A pick replaces its own field and no other. State item 2 is stored as 2, and priori item 3 is
  // also stored as 2 because of its shift by one; never and 9 remain.
  model.PickComboItem(F::state, 2);
  model.PickComboItem(F::priori, 3);
  EXPECT_EQ(model.Lines()[1], "np|notepad.exe|y|d|2|never|9|2|note");
  EXPECT_EQ(model.ComboItem(F::top), std::nullopt);
  // Items outside a combo are no pick at all.
  model.PickComboItem(F::top, 3);
  model.PickComboItem(F::history, -1);
  model.PickComboItem(F::alias, 0);
  EXPECT_EQ(model.Lines()[1], "np|notepad.exe|y|d|2|never|9|2|note");
  // The middle line is compared with itself here, so this checks the neighbours and the number of
  // lines.
  EXPECT_THAT(model.Lines(), ElementsAre("a|1", model.Lines()[1], "b|2"));
}

TEST_F(AliasEditorTest, APastedBarNeverCorruptsALine) {
  struct Case {
    F field;
    const char* pasted;
    const char* line;
  };
  const Case cases[] = {
      {F::param, "-a|-b", "np|notepad.exe|-a\u00A6-b"},
      {F::alias, "n|p", "np|notepad.exe"},
      {F::action, "note|pad.exe", "np|notepad.exe"},
      {F::dir, "C:\\|w\\", "np|notepad.exe||C:\\w\\"},
      {F::comment, "a|b|c|d", "np|notepad.exe|||||||abcd"},
      {F::action, "notepad.exe\r\nrm", "np|notepad.exerm"},
  };
  for (const Case& c : cases) {
    Open({"a|1|||3", "np|notepad.exe", "b|2||||1"});
    model.Select(1);
    const auto revision = model.FieldsRevision();
    model.SetFieldText(c.field, c.pasted);
    EXPECT_THAT(model.Lines(), ElementsAre("a|1|||3", c.line, "b|2||||1")) << c.pasted;
    // The box is told to show the cleaned text.
    EXPECT_NE(model.FieldsRevision(), revision) << c.pasted;
    EXPECT_EQ(ReadFields(model.Lines()[1])[static_cast<std::size_t>(c.field)],
              model.FieldText(c.field));
  }
}

// The action shows in its own box and in the preview, the name in the list as well. Raising the
// fields revision for clean typing would make the page set the text of the box that the user is
// typing in.
TEST_F(AliasEditorTest, TypingRaisesOnlyWhatMustBeRedrawn) {
  Open({"np|notepad.exe", "x|y"});
  const auto fields = model.FieldsRevision();
  auto list = model.ListRevision();
  auto preview = model.PreviewRevision();
  model.SetFieldText(F::action, "notepad2.exe");
  EXPECT_EQ(model.FieldsRevision(), fields);  // the box already shows it
  EXPECT_EQ(model.ListRevision(), list);
  EXPECT_NE(model.PreviewRevision(), preview);
  model.SetFieldText(F::alias, "np2");
  EXPECT_NE(model.ListRevision(), list);  // the list item shows the new name
  EXPECT_EQ(model.ItemText(0), "np2");
  // Both counters are read again so that the last step starts from the state after the rename.
  // Setting np2 a second time must then raise neither.
  list = model.ListRevision();
  preview = model.PreviewRevision();
  model.SetFieldText(F::alias, "np2");  // the same text again
  EXPECT_EQ(model.ListRevision(), list);
  EXPECT_EQ(model.PreviewRevision(), preview);
}

// The full line is taken as typed except for line breaks: bars stay separators, and no compact
// form is made. So notepad.exe is stored without a bar in front, and "a|b\r\n|c" becomes a|b|c
// with three fields. Afterwards the field boxes are read from the new line.
TEST_F(AliasEditorTest, FullLineStoredAsEditedAndSelectedAgain) {
  struct Case {
    const char* text;
    bool stored;
    const char* line;
    const char* name;
    const char* action;
  };
  const Case cases[] = {
      {"ed|C:\\ed.exe|%1|||||1", true, "ed|C:\\ed.exe|%1|||||1", "ed", "C:\\ed.exe"},
      // No bar: the whole text is the action of a nameless alias.
      {"notepad.exe", true, "notepad.exe", "", "notepad.exe"},
      {"a|b\r\n|c", true, "a|b|c", "a", "b"},
      // The untouched message is no alias.
      {kError, false, "np|notepad.exe", "np", "notepad.exe"},
  };
  for (const Case& c : cases) {
    Open({"first|1", "np|notepad.exe", "last|2"});
    model.Select(1);
    EXPECT_EQ(model.ApplyFullLine(c.text), c.stored) << c.text;
    EXPECT_THAT(model.Lines(), ElementsAre("first|1", c.line, "last|2")) << c.text;
    EXPECT_EQ(model.Selected(), 1u);
    EXPECT_EQ(model.FieldText(F::alias), c.name);
    EXPECT_EQ(model.FieldText(F::action), c.action);
    EXPECT_EQ(model.ItemText(1), c.name);
  }
}

// Add appends a line, selects it and asks for the name box with its text selected, so that typing
// replaces the suggested name. It also uses up the pending text; otherwise the next Add would make
// the same alias again.
TEST_F(AliasEditorTest, AddMakesFolderFileAndBlankAliases) {
  struct Case {
    const char* pending;
    const char* line;
  };
  const Case cases[] = {
      {"D:\\My Docs", "My_Docs|explorer.exe|D:\\My Docs"},
      {"D:\\x\\read me.txt", "read_me|D:\\x\\read me.txt"},
      {"!@#$%^&*()", "alias_name|C:\\Path\\To\\Document.exe"},
      {"", "alias_name|C:\\Path\\To\\Document.exe"},
  };
  for (const Case& c : cases) {
    Open({"np|notepad.exe"});
    model.SetPendingAddText(c.pending);
    EXPECT_EQ(model.Add(), EditorFocus::nameBoxAllSelected);
    EXPECT_THAT(model.Lines(), ElementsAre("np|notepad.exe", c.line)) << c.pending;
    EXPECT_EQ(model.Selected(), 1u);
    EXPECT_EQ(model.PendingAddText(), "");
    EXPECT_EQ(model.Range().max, 1u);
    // The next Add makes a blank alias: the text was used up.
    model.Add();
    EXPECT_EQ(model.Lines().back(), kNewAliasLine);
  }
}

TEST_F(AliasEditorTest, EmptyListShowsOnlyNewAliasUntilOneIsAdded) {
  Open({});
  EXPECT_FALSE(model.ControlsShown());
  EXPECT_EQ(model.Selected(), std::nullopt);
  // With no selection the preview is empty. The error text is for a selected line that lacks a
  // name or an action.
  EXPECT_EQ(model.PreviewText(), "");
  EXPECT_EQ(model.Add(), EditorFocus::nameBoxAllSelected);
  EXPECT_TRUE(model.ControlsShown());
  EXPECT_EQ(model.FieldText(F::alias), "alias_name");
  EXPECT_FALSE(model.Range().enabled);  // one alias: nowhere to move it
  // A second blank alias gets the same name as the first: Add doesn't make names unique. Two lines
  // are also the fewest that enable the range.
  model.Add();
  EXPECT_THAT(model.Lines(), ElementsAre(kNewAliasLine, kNewAliasLine));
  EXPECT_TRUE(model.Range().enabled);
}

TEST_F(AliasEditorTest, PendingAddTextOnOpeningAndWhileShown) {
  model.SetPendingAddText("D:\\My Docs");
  Open({"np|notepad.exe"}, 0);
  EXPECT_THAT(model.Lines(), ElementsAre("np|notepad.exe", "My_Docs|explorer.exe|D:\\My Docs"));
  EXPECT_EQ(model.Selected(), 1u);

  // A text arriving while the page is shown waits for the next Add.
  model.SetPendingAddText("D:\\x\\read me.txt");
  EXPECT_EQ(model.Lines().size(), 2u);
  model.Reselect(0);  // Apply does not add either
  EXPECT_EQ(model.Lines().size(), 2u);
  model.ListKeyDown(ListKey::insert, false);
  EXPECT_EQ(model.Lines().back(), "read_me|D:\\x\\read me.txt");
}

TEST_F(AliasEditorTest, OpeningWithAPendingTextFocusesTheNameBox) {
  model.SetPendingAddText("!@#$%^&*()");
  aliases = {};
  model.Fill(aliases);
  EXPECT_EQ(model.Open(0), EditorFocus::nameBoxAllSelected);
  EXPECT_THAT(model.Lines(), ElementsAre(kNewAliasLine));
}

// The selection keeps its index, which now holds the next alias: deleting b from a, b, c selects c
// at 1. Deleting the last steps back to the new last, and deleting the sole alias leaves no
// selection.
TEST_F(AliasEditorTest, DeleteSelectsTheNextOrTheNewLast) {
  struct Case {
    std::size_t count;
    std::size_t selected;
    std::vector<std::string> left;
    std::optional<std::size_t> after;
  };
  const Case cases[] = {
      {3, 0, {"b|2", "c|3"}, 0},
      {3, 1, {"a|1", "c|3"}, 1},
      {3, 2, {"a|1", "b|2"}, 1},
      {1, 0, {}, std::nullopt},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = {"a|1", "b|2", "c|3"};
    // Cuts the three sample lines down to the count that the case asks for.
    lines.resize(c.count);
    Open(lines, c.selected);
    model.Delete();
    EXPECT_THAT(model.Lines(), ElementsAreArray(c.left)) << c.selected;
    EXPECT_EQ(model.Selected(), c.after) << c.selected;
    EXPECT_EQ(model.ControlsShown(), !c.left.empty());
    if (c.after) {
      // An unchanged index now stands for another line, so the field boxes have to be loaded
      // again. With the old texts left in them, the next edit would put the deleted alias's values
      // into its successor.
      EXPECT_EQ(model.FieldText(F::alias), model.ItemText(*c.after));
    }
  }
  // The Delete key acts only while the delete button is shown.
  Open({});
  // The key counts as consumed even though there is nothing to delete.
  EXPECT_TRUE(model.ListKeyDown(ListKey::del, false).consumed);
  EXPECT_THAT(model.Lines(), IsEmpty());
}

TEST_F(AliasEditorTest, ArrowsMoveTheSelectedAliasWithinTheList) {
  struct Case {
    std::size_t selected;
    int delta;
    std::vector<std::string> order;
    std::size_t after;
  };
  const Case cases[] = {
      {1, -1, {"b", "a", "c"}, 0},
      {0, -1, {"a", "b", "c"}, 0},  // already at the top
      {1, +1, {"a", "c", "b"}, 2},
      {2, +1, {"a", "b", "c"}, 2},  // already at the bottom
  };
  for (const Case& c : cases) {
    // The sample lines have no bar. Finding them unchanged afterwards shows that a move carries
    // the line over whole and doesn't rebuild it.
    Open({"a", "b", "c"}, c.selected);
    model.MoveSelectedBy(c.delta);
    EXPECT_THAT(model.Lines(), ElementsAreArray(c.order)) << c.selected << " " << c.delta;
    EXPECT_EQ(model.Selected(), c.after);
  }
}

// Move takes the line out and puts it in at the target, shifting those between; it is no swap.
// Moving 2 to 0 turns a, b, c into c, a, b, and moving 0 to 2 restores it. Both positions must
// name existing rows, so 3 is refused even as a target.
TEST_F(AliasEditorTest, MoveRequestsOutsideTheListAreIgnored) {
  Open({"a", "b", "c"});
  EXPECT_FALSE(model.Move(0, 3));
  EXPECT_FALSE(model.Move(3, 0));
  EXPECT_TRUE(model.Move(2, 0));
  EXPECT_THAT(model.Lines(), ElementsAre("c", "a", "b"));
  EXPECT_TRUE(model.Move(0, 2));
  EXPECT_THAT(model.Lines(), ElementsAre("a", "b", "c"));
  EXPECT_EQ(model.Selected(), 2u);
}

// Pressing Ctrl starts a gesture that carries the selected alias, and the drag position follows it
// from key to key. In the last row, End takes a to position 3, and Up then brings it back to 2,
// giving b, c, a, d.
TEST_F(AliasEditorTest, CtrlKeysMoveTheAliasWhileCtrlIsHeld) {
  struct Case {
    const char* what;
    std::size_t selected;
    std::vector<ListKey> keys;  // pressed with Ctrl held
    std::vector<std::string> order;
    std::size_t after;
  };
  using K = ListKey;
  const Case cases[] = {
      {"up", 2, {K::up}, {"a", "c", "b", "d"}, 1},
      {"up twice", 2, {K::up, K::up}, {"c", "a", "b", "d"}, 0},
      {"up at the top", 0, {K::up}, {"a", "b", "c", "d"}, 0},
      {"down twice", 1, {K::down, K::down}, {"a", "c", "d", "b"}, 3},
      {"down at the bottom", 3, {K::down}, {"a", "b", "c", "d"}, 3},
      {"home", 2, {K::home}, {"c", "a", "b", "d"}, 0},
      {"home on the first", 0, {K::home}, {"a", "b", "c", "d"}, 0},
      {"end", 1, {K::end}, {"a", "c", "d", "b"}, 3},
      {"end on the last", 3, {K::end}, {"a", "b", "c", "d"}, 3},
      {"end then up", 0, {K::end, K::up}, {"b", "c", "a", "d"}, 2},
  };
  for (const Case& c : cases) {
    Open({"a", "b", "c", "d"}, c.selected);
    model.ListKeyDown(K::control, true);
    // Consumed at the ends of the list too. Otherwise the list control would handle the key itself
    // and could move the selection without the alias.
    for (K key : c.keys) EXPECT_TRUE(model.ListKeyDown(key, true).consumed) << c.what;
    EXPECT_THAT(model.Lines(), ElementsAreArray(c.order)) << c.what;
    EXPECT_EQ(model.Selected(), c.after) << c.what;
    EXPECT_EQ(model.DragPosition(), c.after) << c.what;
  }
}

// The second argument of ListKeyDown tells whether Ctrl is held. A plain arrow key has to be left
// to the list, and it also ends a gesture whose release went unseen; a stale gesture would move
// aliases when the user just browses.
TEST_F(AliasEditorTest, ReleasingCtrlEndsTheMoveGesture) {
  Open({"a", "b", "c"}, 1);
  model.ListKeyDown(ListKey::control, true);
  model.ListKeyUp(ListKey::control);
  EXPECT_EQ(model.DragPosition(), std::nullopt);
  EXPECT_FALSE(model.ListKeyDown(ListKey::up, false).consumed);  // the list moves the selection
  EXPECT_THAT(model.Lines(), ElementsAre("a", "b", "c"));

  // A release the list never saw: the key arrives without Ctrl held.
  model.ListKeyDown(ListKey::control, true);
  EXPECT_FALSE(model.ListKeyDown(ListKey::down, false).consumed);
  EXPECT_EQ(model.DragPosition(), std::nullopt);
  EXPECT_THAT(model.Lines(), ElementsAre("a", "b", "c"));
}

// Positions are those of the alias being carried, updated after each move. b goes from 1 to 2 and
// then 3, giving a, c, d, b, and on to 0, giving b, a, c, d. Row 9 doesn't exist and is ignored,
// and after the release further moves do nothing.
TEST_F(AliasEditorTest, MouseDragCarriesTheAliasAlong) {
  Open({"a", "b", "c", "d"}, 1);
  model.MouseDraggedTo(3);  // no button pressed on the list: nothing
  EXPECT_THAT(model.Lines(), ElementsAre("a", "b", "c", "d"));
  model.MousePressed();
  model.MouseDraggedTo(2);
  model.MouseDraggedTo(3);
  EXPECT_THAT(model.Lines(), ElementsAre("a", "c", "d", "b"));
  model.MouseDraggedTo(0);
  EXPECT_THAT(model.Lines(), ElementsAre("b", "a", "c", "d"));
  EXPECT_EQ(model.Selected(), 0u);
  model.MouseDraggedTo(9);  // below the last row
  model.MouseReleased();
  model.MouseDraggedTo(2);
  EXPECT_THAT(model.Lines(), ElementsAre("b", "a", "c", "d"));
}

TEST_F(AliasEditorTest, QuickSearchFindsNamesByTheirBeginning) {
  Open({"calc|calc.exe", "nc|nc.exe", "notepad|notepad.exe", "Nslookup|nslookup.exe", "zip|z"});
  EXPECT_EQ(model.ListCharTyped('\r'), EditorFocus::none);
  EXPECT_EQ(model.ListCharTyped(27), EditorFocus::none);
  EXPECT_EQ(model.ListCharTyped('\x7f'), EditorFocus::none);
  EXPECT_EQ(model.ListCharTyped(0xD83D), EditorFocus::none);
  EXPECT_FALSE(model.SearchOpen());
  EXPECT_FALSE(model.EscIsOwn());

  EXPECT_EQ(model.ListCharTyped('n'), EditorFocus::searchBox);
  EXPECT_TRUE(model.SearchOpen());
  EXPECT_TRUE(model.EscIsOwn());
  EXPECT_EQ(model.ListHeight(), AliasEditorModel::kListHeightSearching);
  EXPECT_EQ(model.SearchText(), "n");
  EXPECT_EQ(model.Selected(), 1u);  // nc

  struct Step {
    bool down;
    std::size_t selected;
  };
  const Step steps[] = {{true, 2}, {true, 3}, {true, 3}, {false, 2}, {false, 1}, {false, 1}};
  for (const Step& s : steps) {
    model.SearchStep(s.down);
    EXPECT_EQ(model.Selected(), s.selected) << s.down;
  }

  model.SearchTextChanged("NOTE");
  EXPECT_EQ(model.Selected(), 2u);
  model.SearchTextChanged("nsl");
  EXPECT_EQ(model.Selected(), 3u);
  model.SearchTextChanged("nx");  // no match: the selection stays
  EXPECT_EQ(model.Selected(), 3u);
  model.SearchStep(false);
  EXPECT_EQ(model.Selected(), 3u);
  model.SearchTextChanged("");
  model.SearchStep(true);
  EXPECT_EQ(model.Selected(), 3u);

  model.CloseSearch();
  EXPECT_FALSE(model.SearchOpen());
  EXPECT_EQ(model.SearchText(), "");
  EXPECT_EQ(model.ListHeight(), AliasEditorModel::kListHeight);
  EXPECT_THAT(model.Lines(), ElementsAre("calc|calc.exe", "nc|nc.exe", "notepad|notepad.exe",
                                         "Nslookup|nslookup.exe", "zip|z"));
}

// A picked file renames the alias if its name is the placeholder or is what the old action would
// derive. My_Tool follows to Other_App, while the typed name tool stays. A name equal to the
// action text counts as chosen, even when it is the placeholder: alias_name|alias_name keeps its
// name when y.exe is picked.
TEST_F(AliasEditorTest, ActionPickerNameFollowsUnlessTheUserChoseIt) {
  struct Case {
    const char* what;
    const char* line;
    const char* picked;
    const char* name;
  };
  const Case cases[] = {
      {"placeholder name", "alias_name|C:\\Path\\To\\Document.exe",
       "C:\\Program Files\\My Tool.exe", "My_Tool"},
      {"name derived from the action", "My_Tool|C:\\Program Files\\My Tool.exe",
       "C:\\Apps\\Other App.exe", "Other_App"},
      {"typed name", "tool|C:\\Program Files\\My Tool.exe", "C:\\Apps\\Other App.exe", "tool"},
      {"name equal to the action", "calc|calc", "C:\\Windows\\System32\\calc.exe", "calc"},
      {"placeholder equal to the action", "alias_name|alias_name", "C:\\x\\y.exe", "alias_name"},
  };
  for (const Case& c : cases) {
    Open({"other|o.exe", c.line});
    model.Select(1);
    model.ActionPicked(c.picked);
    EXPECT_EQ(model.FieldText(F::alias), c.name) << c.what;
    EXPECT_EQ(model.FieldText(F::action), c.picked) << c.what;
    EXPECT_EQ(model.Lines()[1], std::string(c.name) + "|" + c.picked) << c.what;
    EXPECT_EQ(model.Lines()[0], "other|o.exe");
  }
  // A cancelled picker changes nothing.
  Open({"alias_name|C:\\Path\\To\\Document.exe"});
  model.ActionPicked("");
  EXPECT_EQ(model.Lines()[0], "alias_name|C:\\Path\\To\\Document.exe");
}

// The action picker opens in the folder of the current action. An action without a folder, such as
// calc, gives empty text. A picked start path gains its final backslash before it is stored, and
// empty text means that the picker was cancelled.
TEST_F(AliasEditorTest, PickersStartAndFinish) {
  Open({"np|C:\\Windows\\notepad.exe", "x|calc"});
  EXPECT_EQ(model.ActionPickerFolder(), "C:\\Windows\\");
  model.StartPathPicked("C:\\Tools");
  EXPECT_EQ(model.FieldText(F::dir), "C:\\Tools\\");
  EXPECT_EQ(model.Lines()[0], "np|C:\\Windows\\notepad.exe||C:\\Tools\\");
  model.StartPathPicked("");  // cancelled
  EXPECT_EQ(model.FieldText(F::dir), "C:\\Tools\\");
  model.Select(1);
  EXPECT_EQ(model.ActionPickerFolder(), "");
}

// The filter is a list of label and pattern pairs separated by bars. The patterns appear twice, in
// the label for the user and after the bar for the dialog, and the two have to agree.
TEST(AliasEditorPickers, ActionFilterFromTheLanguage) {
  TSettingsLanguage language;
  language.Lines = {"allfiles = All files", "exefiles = Programs"};
  EXPECT_EQ(ActionPickerFilter(language),
            "All files (*.*)|*.*|Programs (*.exe;*.com;*.cmd;*.bat;*.lnk;*.pif)|"
            "*.exe;*.com;*.cmd;*.bat;*.lnk;*.pif");
}

// While the tree is open, Enter belongs to it. Picking a string closes the tree and cleans the
// text like other action text, so Calc|Sum is stored as CalcSum. Closing a tree that isn't open
// moves no focus.
TEST_F(AliasEditorTest, PluginTreeTakesEnterAndGivesAnAction) {
  Open({"np|notepad.exe"});
  EXPECT_EQ(model.TogglePluginTree(), EditorFocus::pluginTree);
  EXPECT_TRUE(model.EnterIsOwn());
  EXPECT_EQ(model.PluginStringPicked("Calc|Sum"), EditorFocus::actionBox);
  EXPECT_FALSE(model.PluginTreeOpen());
  EXPECT_EQ(model.Lines()[0], "np|CalcSum");
  model.TogglePluginTree();
  EXPECT_EQ(model.ClosePluginTree(), EditorFocus::actionBox);
  EXPECT_FALSE(model.EnterIsOwn());
  EXPECT_EQ(model.ClosePluginTree(), EditorFocus::none);
}

TEST_F(AliasEditorTest, StoreAndFillCopyTheLines) {
  Open({"a|1", "b|2"});
  model.SetFieldText(F::alias, "c");
  EXPECT_THAT(aliases, ElementsAre("a|1", "b|2"));  // the alias list waits for OK or Apply
  model.Store(aliases);
  EXPECT_THAT(aliases, ElementsAre("c|1", "b|2"));
  model.Select(1);
  model.Fill(aliases);  // as Apply does
  EXPECT_EQ(model.Selected(), std::nullopt);
  model.Reselect(1);
  EXPECT_EQ(model.Selected(), 1u);
  EXPECT_EQ(model.FieldText(F::alias), "b");
}

TEST_F(AliasEditorTest, ItemTextIsAViewIntoTheWorkingCopy) {
  Open({"np|notepad.exe", "abc", "calc"});
  const std::string_view name = model.ItemText(0);
  EXPECT_EQ(name, "np");
  // Comparing addresses proves that no copy is made. Such a view is valid only while the line it
  // points into stays unchanged, so it must not be kept across an edit.
  EXPECT_EQ(name.data(), model.Lines()[0].data());
  EXPECT_EQ(model.ItemText(1), "");  // no bar: no name
  EXPECT_EQ(model.ItemText(3), "");
}

// Blanks around the text are trimmed, and the rest has to equal a whole name in exact case: calc
// gives 1, Calc gives 2. No match gives 0, which a caller can't tell from a match with the first
// alias.
TEST(AliasEditorStartPosition, TheAliasNamedByTheLine) {
  const LineList aliases = {"a|x", "calc|c.exe", "Calc|d.exe"};
  EXPECT_EQ(EditorStartPosition(" calc ", aliases), 1u);
  EXPECT_EQ(EditorStartPosition("Calc", aliases), 2u);
  EXPECT_EQ(EditorStartPosition("calc x", aliases), 0u);
  EXPECT_EQ(EditorStartPosition("", aliases), 0u);
}

// FromConsoleText replaces the kept position even when nothing matches. CALC differs in case from
// both names, so it sets the kept 2 back to 0.
TEST(AliasEditorStartPosition, ConfigEditorSetsAndConfigKeeps) {
  const LineList aliases = {"a|1", "calc|calc.exe", "Calc|c.exe"};
  AliasEditorStart start;
  EXPECT_EQ(start.Kept(), 0u);
  EXPECT_EQ(start.FromConsoleText(" Calc ", aliases), 2u);
  EXPECT_EQ(start.Kept(), 2u);
  EXPECT_EQ(start.FromConsoleText("CALC", aliases), 0u);
  EXPECT_EQ(start.Kept(), 0u);
  EXPECT_EQ(start.FromConsoleText("calc", aliases), 1u);
  EXPECT_EQ(start.Kept(), 1u);
}

// Plug-in strings come from the loaded plug-ins, through the host.
const char* const kStringsA[] = {"Calc", "Clock"};
std::int32_t CountA() {
  return 2;
}
// The index isn't checked, so the caller must stay below the count, here 2.
const char* StringA(std::int32_t i) {
  return kStringsA[i];
}
std::int32_t CountNone() {
  return 0;
}
void NoLoad(void*) {}
void NoUnload() {}

// The tree follows the plug-in list. A loaded plug-in without strings keeps its group, while an
// unloaded one is left out. The button needs at least one string, so Empty by itself leaves it
// disabled.
TEST(AliasEditorPluginStrings, TreeOfLoadedPluginsInListOrder) {
  test::FakePlatform platform;
  const auto add = [&](const std::string& path, KvxGetCountFn* count) {
    auto& lib = platform.libraries[test::FakePlatform::Normalise(path)];
    // The fake library stores its exports under one common pointer type. The caller has to cast
    // each back to its exact signature before calling it.
    lib.exports["Load"] = reinterpret_cast<ExportAddress>(NoLoad);
    lib.exports["Unload"] = reinterpret_cast<ExportAddress>(NoUnload);
    lib.exports["GetCount"] = reinterpret_cast<ExportAddress>(count);
    lib.exports["GetString"] = reinterpret_cast<ExportAddress>(StringA);
    platform.PutFile(path, "MZ");
  };
  // Empty also exports GetString with real strings behind it. Its group stays empty because the
  // count of 0 decides, not the presence of the export.
  add("C:\\Korvex\\Plugins\\Empty.dll", CountNone);
  add("C:\\Korvex\\Plugins\\Tools.dll", CountA);
  PluginHost host(platform, "C:\\Korvex\\");
  ASSERT_EQ(host.Add("Empty", "Empty.dll"), PluginHost::AddResult::Added);
  EXPECT_FALSE(PluginButtonEnabled(host));
  ASSERT_EQ(host.Add("Tools", "Tools.dll"), PluginHost::AddResult::Added);
  ASSERT_EQ(host.Add("Tools2", "Tools.dll"), PluginHost::AddResult::Added);
  // Tools2 uses the same library file as Tools. Unloading it must not take away the strings of
  // Tools, which is still loaded.
  host.Unload(2);
  EXPECT_TRUE(PluginButtonEnabled(host));

  const std::vector<PluginStringGroup> tree = PluginStringTree(host);
  ASSERT_EQ(tree.size(), 2u);
  EXPECT_EQ(tree[0].plugin, "Empty");
  EXPECT_THAT(tree[0].strings, IsEmpty());
  EXPECT_EQ(tree[1].plugin, "Tools");
  EXPECT_THAT(tree[1].strings, ElementsAre("Calc", "Clock"));
  host.UnloadAll();
}

}  // namespace
}  // namespace kvx
