/*
 * Checks the settings dialog without opening a window: the tables that describe its controls, and
 * the way settings travel to a plain form object and back. Most tests take one path: ini text is
 * loaded into TSettings, captions and settings are put on a SettingsForm, a control is changed,
 * and the form is stored into a copy of the settings. Tests of rules that work between controls
 * stop at the form and read its marks, texts and enabled flags. No state passes from one test to
 * another, since each builds its own settings and form.
 */
#include "settings/SettingsFieldMap.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "base/LineText.h"
#include "settings/AliasEditorControls.h"
#include "settings/IniFile.h"
#include "settings/SettingsPages.h"
#include "support/FakePlatform.h"

namespace kvx {
namespace {

// The screen size sets the upper limits of some spin boxes, so the edge value tests count on it:
// ConsoleX=5000 is shown as 1280, and a hint border of 1000 as 1280 / 3 = 426.
constexpr int kScreenW = 1280;
constexpr int kScreenH = 1024;

// What the dialog learns from outside the settings. The language list has item 1, English,
// selected, so a test whose settings hold Deutsch has to set the selection itself.
FormInputs Inputs() {
  FormInputs in;
  in.screenWidth = kScreenW;
  in.screenHeight = kScreenH;
  in.languages = {{"Deutsch", "English"}, 1};
  return in;
}

// Keys that the text lacks get their defaults, so a case can name just the one or two keys it is
// about.
TSettings FromText(std::string_view text) {
  TSettings s;
  s.LoadFrom(IniFile(text), true);
  return s;
}

// Two settings objects are compared by the text they save, which covers what SaveTo writes and
// nothing else. Values kept elsewhere, such as those in Registry, need their own checks.
std::string SavedText(const TSettings& s) {
  IniFile ini;
  s.SaveTo(ini);
  return ini.ToText();
}

// A form as the dialog has it after creating its controls and showing the settings.
SettingsForm Shown(const TSettings& s, FormInputs in = Inputs()) {
  // Captions come first because they fill the lists, such as the four priorities, in which
  // ShowSettings then selects an item.
  SettingsForm form;
  ApplyCaptions(form, s.Language);
  ShowSettings(s, in, form);
  return form;
}

// The base is taken by value, so the caller's settings stay as they were and can be compared with
// the result. What the form does not store keeps the value it had in the base.
TSettings Stored(const SettingsForm& form, TSettings base) {
  StoreSettings(form, base);
  return base;
}

// The field map and the page tables refer to controls by name alone. A misspelt name would
// compile, so this test looks each one up.
TEST(SettingsPages, EveryBoundControlAndEveryTextTargetIsInTheTables) {
  for (const FieldBinding& b : FieldMap()) {
    // The dialog position is read from the form's own left and top, so this binding has no control
    // to find.
    if (b.converter == Converter::DialogPosition) continue;
    EXPECT_NE(FindSettingsControl(b.control), nullptr) << b.setting << " -> " << b.control;
    // The array of radio names may have unused entries, which are empty and name no control.
    for (std::string_view radio : b.radios) {
      if (!radio.empty()) {
        EXPECT_NE(FindSettingsControl(radio), nullptr) << radio;
      }
    }
    // A spin box is shown as arrows plus an edit box. Without a partner the number would have
    // nowhere to be typed.
    if (b.converter == Converter::SpinBox) {
      EXPECT_FALSE(SpinPartner(b.control).empty()) << b.control << " has no edit box";
    }
  }
  // The alias editor's own controls stand in the editor's table: the page makes them itself.
  for (const TextTarget& t : SettingsDialogTextTargets()) {
    // FindAliasEditorRow gives a negative number for a name it does not know, so zero and above
    // means the control belongs to the editor's table.
    if (t.control == "frmSettings" || FindAliasEditorRow(t.control) >= 0) continue;
    EXPECT_NE(FindSettingsControl(t.control), nullptr) << t.control;
  }
}

// Controls are looked up in the form by name across all pages, so two controls with one name would
// share one state. The set therefore spans the frame, the pages and the spin partners together.
TEST(SettingsPages, EighteenPagesWithUniqueNamesAndTheirGroupBoxes) {
  const auto pages = SettingsPages();
  // The lines below index the pages by constants, so a wrong count has to end the test here.
  ASSERT_EQ(pages.size(), 18u);
  EXPECT_EQ(pages[kEditConfigPage].group, "fraEditor");
  EXPECT_EQ(pages[kPluginsPage].group, "fraPlugins");
  std::set<std::string_view> names;
  // insert reports false in second when the name is already in the set, which is how a duplicate
  // shows.
  for (const ControlSpec& c : SettingsFrameControls()) EXPECT_TRUE(names.insert(c.name).second);
  for (const PageSpec& page : pages) {
    // An empty page must stop the test before controls[0] is read. That first entry has to be the
    // page's group box, and the layout test relies on it as well.
    ASSERT_FALSE(page.controls.empty());
    EXPECT_EQ(page.controls[0].kind, ControlKind::Group);
    EXPECT_EQ(page.controls[0].name, page.group);
    for (const ControlSpec& c : page.controls) {
      EXPECT_TRUE(names.insert(c.name).second) << c.name << " twice";
      if (!c.partner.empty()) {
        EXPECT_TRUE(names.insert(c.partner).second) << c.partner;
      }
    }
  }
}

// Ids must differ across the whole dialog, not just within a page. The set collects them and also
// gives the largest one at the end.
TEST(SettingsPages, EveryControlHasItsOwnId) {
  std::set<int> ids;
  auto check = [&](std::string_view name) {
    const int id = SettingsControlId(name);
    // Zero is the answer for an unknown name, so a listed control must never get it.
    EXPECT_NE(id, 0) << name;
    EXPECT_TRUE(ids.insert(id).second) << name << " shares id " << id;
  };
  for (const ControlSpec& c : SettingsFrameControls()) check(c.name);
  for (const PageSpec& page : SettingsPages()) {
    for (const ControlSpec& c : page.controls) {
      check(c.name);
      if (!c.partner.empty()) {
        check(c.partner);
        // The partner has no table row of its own. Its id follows directly on that of its control,
        // so the next row's control has to leave that number free.
        EXPECT_EQ(SettingsControlId(c.partner), SettingsControlId(c.name) + 1);
      }
    }
  }
  // 1 and 2 are the Windows ids IDOK and IDCANCEL, which the dialog manager sends for the Enter
  // and Esc keys. Other numbers would break the keyboard handling.
  EXPECT_EQ(SettingsControlId("btnOK"), 1);
  EXPECT_EQ(SettingsControlId("btnCancel"), 2);
  EXPECT_EQ(SettingsControlId("nothing"), 0);
  // Clear of the alias editor's own range.
  EXPECT_LT(*ids.rbegin(), 5000);
}

// Edges that merely touch do not count. A control at x 10 with width 20 ends at 30, and a
// neighbour starting at x 30 passes, because 30 < 30 is false.
bool Overlap(const Place& a, const Place& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Compares the controls of each page with their group box and with one another, then the frame's
// controls with the page area and the dialog's size. Controls on different pages are not compared,
// as they may use the same place.
TEST(SettingsPages, NothingOverlapsAndEverythingFitsItsPage) {
  for (const PageSpec& page : SettingsPages()) {
    const auto& controls = page.controls;
    const Place group = controls[0].place;
    // Starts at 1 because entry 0 is the group box, which surrounds all the others and would
    // overlap each of them.
    for (std::size_t i = 1; i < controls.size(); ++i) {
      const Place p = controls[i].place;
      // Inside the group box's frame and below its title.
      EXPECT_GE(p.x, group.x + 4) << controls[i].name;
      EXPECT_GE(p.y, group.y + 10) << controls[i].name;
      EXPECT_LE(p.x + p.w, group.x + group.w - 4) << controls[i].name;
      EXPECT_LE(p.y + p.h, group.y + group.h - 4) << controls[i].name;
      // Starting at i + 1 takes each pair once and never compares a control with itself.
      for (std::size_t j = i + 1; j < controls.size(); ++j) {
        // Some controls are meant to lie on one another. A new pair of that kind has to be known
        // to SharePlaceOnPurpose, or this test fails.
        if (SharePlaceOnPurpose(controls[i].name, controls[j].name)) continue;
        EXPECT_FALSE(Overlap(p, controls[j].place))
            << controls[i].name << " overlaps " << controls[j].name;
      }
    }
  }
  const auto frame = SettingsFrameControls();
  for (std::size_t i = 0; i < frame.size(); ++i) {
    const Place p = frame[i].place;
    // The frame stays visible whichever page is open, so it must keep clear of the whole page area
    // and not just of one page's controls.
    EXPECT_FALSE(Overlap(p, kPageArea)) << frame[i].name;
    EXPECT_LE(p.x + p.w, kDialogClient.w) << frame[i].name;
    EXPECT_LE(p.y + p.h, kDialogClient.h) << frame[i].name;
    for (std::size_t j = i + 1; j < frame.size(); ++j) {
      EXPECT_FALSE(Overlap(p, frame[j].place)) << frame[i].name << " / " << frame[j].name;
    }
  }
}

// A caption needs about four dialog units a character (the dialog unit is a quarter of the
// font's average character), and check and radio boxes their box besides.
TEST(SettingsPages, DesignCaptionsFitTheirControls) {
  // A check box with ten characters needs 10 * 4 + 12 = 52 units, a button with the same caption
  // 10 * 4 + 8 = 48. Group boxes are left out, since their title does not decide their width.
  auto check = [](const ControlSpec& c) {
    if (c.caption.empty() || c.kind == ControlKind::Group) return;
    const int box = c.kind == ControlKind::Check || c.kind == ControlKind::Radio ? 12 : 0;
    const int margin = c.kind == ControlKind::Button ? 8 : 0;
    EXPECT_LE(static_cast<int>(c.caption.size()) * 4 + box + margin, c.place.w) << c.name;
  };
  for (const ControlSpec& c : SettingsFrameControls()) check(c);
  for (const PageSpec& page : SettingsPages()) {
    for (const ControlSpec& c : page.controls) check(c);
  }
}

// A settings file with a value other than the default for every key the dialog shows.
constexpr std::string_view kEveryKeyChanged =
    "[Show]\r\nShowConsoleOnStart=0\r\nHideConsole=0\r\nTriggerShow=1\r\nCenterScreenX=0\r\n"
    "CenterScreenY=0\r\nConsoleX=12\r\nConsoleY=34\r\nConsoleHeight=25\r\nConsoleWidth=640\r\n"
    "ConsoleWidthPercent=0\r\nTransparent=200\r\nDestroyForm=1\r\nBorderSize=3\r\nTrayIcon=1\r\n"
    "AutoHide=1\r\nAutoHideValue=750\r\nPriority=-1\r\nBalloon=0\r\nPutMouseIntoConsole=1\r\n"
    "Monitor=2\r\n"
    "[Hint]\r\nShowHint=0\r\nTransparent=100\r\nDestroyForm=1\r\nBorderSize=2\r\n"
    "[DropDown]\r\nLineNum=7\r\nTransparent=90\r\nDestroyForm=1\r\nBorderSize=4\r\n"
    "[Color]\r\nFontColorNoET=1\r\nBackColorNoET=2\r\nBorderColorNoET=3\r\nHintTextColorNoET=4\r\n"
    "HintColorNoET=5\r\nHintBorderColorNoET=6\r\nDropDownTextColorNoET=7\r\n"
    "DropDownColorNoET=8\r\nDropDownBorderColorNoET=9\r\nFontColor=11\r\nBackColor=12\r\n"
    "BorderColor=13\r\nHintTextColor=14\r\nHintColor=15\r\nHintBorderColor=16\r\n"
    "DropDownTextColor=17\r\nDropDownColor=18\r\nDropDownBorderColor=19\r\nFontColorLinux=21\r\n"
    "BackColorLinux=22\r\nBorderColorLinux=23\r\nHintTextColorLinux=24\r\nHintColorLinux=25\r\n"
    "HintBorderColorLinux=26\r\nDropDownTextColorLinux=27\r\nDropDownColorLinux=28\r\n"
    "DropDownBorderColorLinux=29\r\n"
    "[HotKey]\r\nKey=123\r\nWinKey=1\r\nCtrlKey=1\r\nAltKey=1\r\nShiftKey=1\r\n"
    "[Font]\r\nName=Lucida Console\r\nSize=14\r\nAutoSize=0\r\nBold=0\r\nItalic=1\r\n"
    "StrikeOut=1\r\nUnderLine=1\r\nAlignment=2\r\nApplyEnglish=1\r\nLockEnglish=1\r\n"
    "[Type]\r\nEasyType=2\r\nInternal=0\r\nAlias=0\r\nSysAlias=0\r\nPath=0\r\nPlugins=0\r\n"
    "History=0\r\nCase=1\r\nSpace=1\r\nEnableET=0\r\nAdvancedBackspace=0\r\nAdvancedSpace=0\r\n"
    "DeleteDuplicates=1\r\nOtherMatches=0\r\n"
    "[Exec]\r\nInternal=0\r\nAlias=0\r\nSysAlias=0\r\nWWW=0\r\nEMail=0\r\nFolder=0\r\nFile=0\r\n"
    "Plugins=0\r\nShell=0\r\nDefaultAction=1\r\n"
    "[Path]\r\nBrowser=C:\\b.exe\r\nFileManager=C:\\f.exe\r\nShell=C:\\s.exe\r\n"
    "ShellClose=/x %s\r\nShellNoClose=/y %s\r\n"
    "[History]\r\nSaveHistory=0\r\nSaveInternal=1\r\nSaveParamInternal=0\r\nSaveAlias=1\r\n"
    "SaveParamAlias=0\r\nSaveSysAlias=1\r\nSaveSysParamAlias=0\r\nSaveWWW=0\r\nSaveEMail=0\r\n"
    "SavePath=1\r\nSavePlugins=0\r\nSaveParamPlugins=0\r\nSaveUnknown=0\r\nSaveCommandLine=1\r\n"
    "SaveMessage=1\r\nMaxHistory=77\r\nInvertScroll=1\r\n"
    "[Language]\r\nLanguage=Deutsch\r\n[Undo]\r\nUseUndo=0\r\n"
    "[Sounds]\r\nEnableSounds=1\r\nExecuteInternal=a.wav\r\nExecuteAlias=b.wav\r\n"
    "ExecuteSysAlias=c.wav\r\nExecuteURL=d.wav\r\nExecuteEMail=e.wav\r\nExecuteFolder=f.wav\r\n"
    "ExecuteFile=g.wav\r\nExecutePlugin=h.wav\r\nExecuteAllOther=i.wav\r\n"
    "[Config]\r\nMoveTop=0\r\nAutoSort=1\r\nAutoReread=1\r\nAutoRereadValue=2500\r\n"
    "RereadHotKey=1\r\nCDA_CreateOldFile=0\r\nCDA_Confirmation=1\r\nCDA_SearchFile=1\r\n"
    "CDA_SearchPlugins=0\r\nCDA_Startup=0\r\n"
    "[Coordinates]\r\nSettingsX=321\r\nSettingsY=123\r\n";

// A key with no binding would come back as its default and differ from the text above. That works
// only for keys listed there with another value, so a new key in the dialog needs an entry in that
// text too.
TEST(SettingsFieldMap, ShowThenStoreGivesBackEverySetting) {
  // The first round has no keys and runs on the defaults, the second changes every one.
  for (std::string_view file : {std::string_view(), kEveryKeyChanged}) {
    TSettings s = FromText(file);
    FormInputs in = Inputs();
    // The language is stored from the selected list item, so the selection has to match the file:
    // item 0 for Deutsch, item 1 otherwise. A mismatch would store the other language.
    in.languages.selected = s.Language.Language == "Deutsch" ? 0 : 1;
    // These values are set by hand because the ini text has none of them. They are also missing
    // from the text comparison and so get their own checks below.
    s.Registry = {true, 2, true, true, 1, true};
    // Storing into fresh settings, not into s, makes sure that each value has really passed
    // through the form.
    const TSettings back = Stored(Shown(s, in), TSettings{});
    EXPECT_EQ(SavedText(back), SavedText(s));
    EXPECT_EQ(back.Registry.Autostart, 2);
    EXPECT_TRUE(back.Registry.ShellMenu && back.Registry.MultiUsers);
  }
}

// One setting changed through its control, and what the settings then hold.
struct ControlCase {
  // The name of the case, printed when it fails. change plays the user's part on the form, and
  // holds looks at the settings stored from it.
  const char* what;
  std::function<void(SettingsForm&)> change;
  std::function<bool(const TSettings&)> holds;
};

TEST(SettingsFieldMap, EachConverterStoresWhatItsControlShows) {
  // Some items and values are not equal. Priority is the item number minus one, so item 2 gives 1
  // and item 0 gives -1, while the monitor number is the item number itself. The hot key control
  // also reports modifier bits above the low byte, so 0x0571 is stored as 0x71.
  const ControlCase cases[] = {
      {"check box", [](SettingsForm& f) { f["chkTriggerShow"].checked = true; },
       [](const TSettings& s) { return s.Show.TriggerShow; }},
      {"spin box", [](SettingsForm& f) { OnNumericText(f, "txtTransValue", "77"); },
       [](const TSettings& s) { return s.Show.Transparent == 77; }},
      {"edit box", [](SettingsForm& f) { f["txtShell"].text = "pwsh.exe"; },
       [](const TSettings& s) { return s.Path.Shell == "pwsh.exe"; }},
      {"priority: third item", [](SettingsForm& f) { f["boxPriority"].selected = 2; },
       [](const TSettings& s) { return s.Show.Priority == 1; }},
      {"priority: first item", [](SettingsForm& f) { f["boxPriority"].selected = 0; },
       [](const TSettings& s) { return s.Show.Priority == -1; }},
      {"monitor: second item", [](SettingsForm& f) { f["boxMonitor"].selected = 1; },
       [](const TSettings& s) { return s.Show.Monitor == 1; }},
      {"alignment centre",
       [](SettingsForm& f) {
         // The marks are plain fields of the form and do not switch each other off as radio
         // buttons on screen do. The case has to clear the old mark before it sets the new one.
         f["optAlignLeft"].checked = false;
         f["optAlignCenter"].checked = true;
       },
       [](const TSettings& s) { return s.Font.Alignment == 1; }},
      {"EasyType Linux",
       [](SettingsForm& f) {
         f["optEasyType"].checked = false;
         f["optLinuxType"].checked = true;
       },
       [](const TSettings& s) { return s.Type.EasyType == 2; }},
      {"don't save history",
       [](SettingsForm& f) {
         f["optSaveHistory"].checked = false;
         f["optNoSaveHistory"].checked = true;
       },
       [](const TSettings& s) { return !s.History.SaveHistory; }},
      {"autostart current user",
       [](SettingsForm& f) {
         f["optNoAutorun"].checked = false;
         f["optAutostartCU"].checked = true;
       },
       [](const TSettings& s) { return s.Registry.Autostart == 2; }},
      {"hot key without modifier bits", [](SettingsForm& f) { f["htkHotkey"].position = 0x0571; },
       [](const TSettings& s) { return s.HotKey.Key == 0x71; }},
      {"language", [](SettingsForm& f) { f["boxLanguage"].selected = 0; },
       [](const TSettings& s) { return s.Language.Language == "Deutsch"; }},
      {"colour of another set",
       [](SettingsForm& f) {
         // PickColor changes the set that is selected at that moment, so the set has to be chosen
         // first.
         SelectColorSet(f, 0);
         PickColor(f, "shpHintColor", 0x123456);
       },
       [](const TSettings& s) {
         // The second half proves that the other set was left alone and still has its default.
         return s.Colors[0].HintColor == 0x123456 && s.Colors[1].HintColor == 5832704;
       }},
      {"font",
       [](SettingsForm& f) {
         // Bold and strikeout are off, italic and underline on, so mixing up two neighbouring
         // flags is likely to be noticed.
         SetPreviewFont(f, {"Consolas", 9, false, true, true, false});
       },
       [](const TSettings& s) {
         return s.Font.Name == "Consolas" && s.Font.Size == 9 && !s.Font.Bold && s.Font.Italic &&
                s.Font.UnderLine && !s.Font.StrikeOut;
       }},
      {"sound of the fourth event",
       [](SettingsForm& f) {
         // Sounds are counted from 0, so 3 is the fourth event. EditSoundPath has no index of its
         // own and writes to the selected one.
         SelectSound(f, 3);
         EditSoundPath(f, "Sounds\\url.wav");
       },
       [](const TSettings& s) {
         return s.Sound.ExecuteURL == "Sounds\\url.wav" && s.Sound.ExecuteInternal.empty();
       }},
      {"dialog position",
       [](SettingsForm& f) {
         f.left = 40;
         f.top = 50;
       },
       [](const TSettings& s) {
         return s.Coordinates.SettingsX == 40 && s.Coordinates.SettingsY == 50;
       }},
  };
  for (const ControlCase& c : cases) {
    // Each case gets its own settings and form, so a change made by one cannot help the next one
    // pass.
    const TSettings start = FromText("");
    SettingsForm form = Shown(start);
    c.change(form);
    EXPECT_TRUE(c.holds(Stored(form, start))) << c.what;
  }
}

struct ShowCase {
  const char* file;
  // Used only in the failure message. What is read from the form is up to the function in shows,
  // which may look at several controls.
  const char* control;
  std::function<bool(const SettingsForm&)> shows;
};

TEST(SettingsFieldMap, ShowsEdgeValues) {
  // Priorities -1 to 2 fill items 0 to 3, and 9 selects nothing. A monitor number outside the list
  // falls back to item 0 instead. A hot key of 70000 is shown as 0 and is not cut down to its low
  // byte, which would be 0x70.
  const ShowCase cases[] = {
      {"[Show]\r\nPriority=-1", "boxPriority",
       [](const SettingsForm& f) { return f.at("boxPriority").selected == 0; }},
      {"[Show]\r\nPriority=2", "boxPriority",
       [](const SettingsForm& f) { return f.at("boxPriority").selected == 3; }},
      {"[Show]\r\nPriority=9", "boxPriority",
       [](const SettingsForm& f) { return f.at("boxPriority").selected == -1; }},
      {"[Show]\r\nMonitor=2", "boxMonitor",
       [](const SettingsForm& f) { return f.at("boxMonitor").selected == 2; }},
      {"[Show]\r\nMonitor=3", "boxMonitor",
       [](const SettingsForm& f) { return f.at("boxMonitor").selected == 0; }},
      {"[Show]\r\nMonitor=-1", "boxMonitor",
       [](const SettingsForm& f) { return f.at("boxMonitor").selected == 0; }},
      {"[Font]\r\nAlignment=7", "optAlignLeft",
       [](const SettingsForm& f) {
         // All three marks are checked, because an unknown alignment must end with exactly one
         // choice and not with none.
         return f.at("optAlignLeft").checked && !f.at("optAlignCenter").checked &&
                !f.at("optAlignRight").checked;
       }},
      {"[Type]\r\nEasyType=2", "optLinuxType",
       [](const SettingsForm& f) {
         // The typing mode also decides which colour set is shown first. Colours have red in their
         // lowest byte, so 255 in the next case is pure red and 65280 pure green.
         return f.at("optLinuxType").checked && f.at("boxETColor").selected == 2 &&
                f.at("shpTextColor").color == 16777088u;
       }},
      {"[Type]\r\nEasyType=0", "boxETColor",
       [](const SettingsForm& f) {
         // Set 0: black text on green with a red border.
         return f.at("boxETColor").selected == 0 && f.at("shpTextColor").color == 0u &&
                f.at("shpConsoleColor").color == 65280u && f.at("shpBorderColor").color == 255u;
       }},
      {"[Show]\r\nTransparent=300", "spnTransValue",
       [](const SettingsForm& f) {
         // The edit box and the arrows must agree after clamping. If just one were clamped, the
         // box would show a number that the arrows do not have.
         return f.at("spnTransValue").position == 255 && f.at("txtTransValue").text == "255";
       }},
      {"[Show]\r\nConsoleX=5000\r\nConsoleY=-4", "spnConsoleX",
       [](const SettingsForm& f) {
         // The upper limits come from the screen size in FormInputs, and the lower limit is 0, so
         // -4 becomes 0.
         return f.at("spnConsoleX").position == kScreenW && f.at("spnConsoleX").max == kScreenW &&
                f.at("spnConsoleY").position == 0 && f.at("spnConsoleY").max == kScreenH;
       }},
      {"[Hint]\r\nBorderSize=1000", "spnHintBorderSize",
       [](const SettingsForm& f) { return f.at("spnHintBorderSize").position == kScreenW / 3; }},
      {"[DropDown]\r\nLineNum=0", "spnDropDownLineCount",
       [](const SettingsForm& f) { return f.at("spnDropDownLineCount").position == 1; }},
      {"[HotKey]\r\nKey=70000", "htkHotkey",
       [](const SettingsForm& f) { return f.at("htkHotkey").position == 0; }},
      {"[Font]\r\nName=Arial\r\nSize=9", "lblFont",
       [](const SettingsForm& f) { return f.at("lblFont").text == "Arial, 9"; }},
      {"[Sounds]\r\nExecuteInternal=x.wav", "txtSoundPath",
       [](const SettingsForm& f) {
         // Showing the settings selects the first sound and puts its path in the box, so the box
         // and the list agree from the start.
         return f.at("lstSounds").selected == 0 && f.at("txtSoundPath").text == "x.wav";
       }},
  };
  for (const ShowCase& c : cases) {
    EXPECT_TRUE(c.shows(Shown(FromText(c.file)))) << c.file << " on " << c.control;
  }
}

// Clamping is an effect of passing through the form: 300 is shown as 255, alignment 7 as left, and
// these are the values stored.
TEST(SettingsFieldMap, OutOfRangeValuesReachTheFileClampedOnlyOnStore) {
  const TSettings s = FromText("[Show]\r\nTransparent=300\r\n[Font]\r\nAlignment=7\r\n");
  // The loaded settings are also the base here, so both fields must be overwritten. If storing
  // skipped them, they would keep what was loaded.
  const TSettings back = Stored(Shown(s), s);
  EXPECT_EQ(back.Show.Transparent, 255);
  EXPECT_EQ(back.Font.Alignment, 0);
}

struct NumericCase {
  const char* typed;
  // The position is where the arrows stood before typing, and is what the box falls back to when
  // the text is not a number.
  int position, min, max;
  const char* text;
  int newPosition;
  // True when the text of the box has to be changed from what was typed.
  bool replaced;
};

TEST(SettingsFieldMap, NumericBoxesFollowTheFiveSteps) {
  // Leading zeros go, so 007 becomes 7. Too large a number becomes the maximum, even one too long
  // for an integer type: 4294967297 is 2^32 + 1 and would turn into 1 if it wrapped at 32 bits.
  // Any character that is not a digit, a minus sign or blank included, brings back the old
  // position.
  const NumericCase cases[] = {
      {"007", 12, 0, 255, "7", 7, true},
      {"300", 12, 0, 255, "255", 255, true},
      {"12a", 12, 0, 255, "12", 12, true},
      {"", 12, 0, 255, "0", 0, true},
      {"0000", 12, 0, 255, "0", 0, true},
      {"0", 12, 0, 255, "0", 0, false},
      {"255", 12, 0, 255, "255", 255, false},
      {"-3", 12, 0, 255, "12", 12, true},
      {"99999999999999999999", 5, 1, 30000, "30000", 30000, true},
      {"4294967297", 5, 1, 30000, "30000", 30000, true},
      // Below the range: the text stays as typed, the arrows stop at their minimum.
      {"0", 500, 1, 30000, "0", 1, false},
      {" 5", 9, 0, 255, "9", 9, true},
  };
  for (const NumericCase& c : cases) {
    const NumericText r = ApplyNumericRule(c.typed, c.position, c.min, c.max);
    EXPECT_EQ(r.text, c.text) << '"' << c.typed << '"';
    EXPECT_EQ(r.position, c.newPosition) << '"' << c.typed << '"';
    EXPECT_EQ(r.replaced, c.replaced) << '"' << c.typed << '"';
  }
  // Through the form: the box and its arrows together.
  SettingsForm form = Shown(FromText(""));
  EXPECT_EQ(form["txtTransValue"].text, "180");
  // Here the old position is 180, so the result shows that 12a is rejected as a whole and not
  // shortened to 12.
  OnNumericText(form, "txtTransValue", "12a");
  EXPECT_EQ(form["txtTransValue"].text, "180");
  OnNumericText(form, "txtTransValue", "007");
  // Typing in the box moves the arrows too, and these are the position that the next rejected text
  // falls back to.
  EXPECT_EQ(form["spnTransValue"].position, 7);
  // The partner can be found from either side, so a handler may start from the box or from the
  // arrows.
  EXPECT_EQ(SpinPartner("txtTransValue"), "spnTransValue");
  EXPECT_EQ(SpinPartner("spnTransValue"), "txtTransValue");
}

// A check mark changed by the user, and the marks of the pair afterwards.
struct PairCase {
  const char* file;
  const char* clicked;
  bool value;
  const char* first;
  bool firstAfter;
  const char* second;
  bool secondAfter;
};

TEST(SettingsFieldMap, PairedCheckBoxesFollowEachOther) {
  // Balloon tips need the tray icon: turning them on turns the icon on, and turning the icon off
  // turns them off. The other two directions change nothing. Moving to the top and sorting exclude
  // each other, but both may be off, so clearing one does not set the other.
  const PairCase cases[] = {
      {"[Show]\r\nTrayIcon=0\r\nBalloon=0", "chkShowBalloonTips", true, "chkTrayIcon", true,
       "chkShowBalloonTips", true},
      {"[Show]\r\nTrayIcon=1\r\nBalloon=1", "chkTrayIcon", false, "chkTrayIcon", false,
       "chkShowBalloonTips", false},
      {"[Show]\r\nTrayIcon=0\r\nBalloon=0", "chkTrayIcon", true, "chkTrayIcon", true,
       "chkShowBalloonTips", false},
      {"[Show]\r\nTrayIcon=1\r\nBalloon=1", "chkShowBalloonTips", false, "chkTrayIcon", true,
       "chkShowBalloonTips", false},
      {"[Config]\r\nMoveTop=1\r\nAutoSort=0", "chkAutoSort", true, "chkMoveTop", false,
       "chkAutoSort", true},
      {"[Config]\r\nMoveTop=0\r\nAutoSort=1", "chkMoveTop", true, "chkMoveTop", true, "chkAutoSort",
       false},
      {"[Config]\r\nMoveTop=1\r\nAutoSort=0", "chkMoveTop", false, "chkMoveTop", false,
       "chkAutoSort", false},
  };
  for (const PairCase& c : cases) {
    SettingsForm form = Shown(FromText(c.file));
    // The mark is changed first and the rule applied after, with the name of the clicked box. The
    // name matters because it decides which of the two gives way.
    form[c.clicked].checked = c.value;
    ApplyControlRules(form, c.clicked);
    EXPECT_EQ(form[c.first].checked, c.firstAfter) << c.file << " / " << c.clicked;
    EXPECT_EQ(form[c.second].checked, c.secondAfter) << c.file << " / " << c.clicked;
  }
  // The same rules hold while the controls are filled, in the order of the file.
  EXPECT_TRUE(Shown(FromText("[Show]\r\nTrayIcon=0\r\nBalloon=1"))["chkTrayIcon"].checked);
  // The file may hold both marks although they exclude each other. AutoSort is shown after
  // MoveTop, so its rule runs last and clears the other.
  SettingsForm both = Shown(FromText("[Config]\r\nMoveTop=1\r\nAutoSort=1"));
  EXPECT_FALSE(both["chkMoveTop"].checked);
  EXPECT_TRUE(both["chkAutoSort"].checked);
}

// A deciding control, its state, and the controls it enables or disables.
struct EnableCase {
  const char* decider;
  bool checked;
  // A sample of the controls that depend on the decider, not necessarily all of them.
  std::vector<const char*> controls;
  bool enabled;
};

TEST(SettingsFieldMap, DependentControlsFollowTheirDecider) {
  // The direction differs. Auto hide, auto reread and sounds enable their controls when checked,
  // whereas centring and the two choices for no history and no typing help disable theirs.
  const EnableCase cases[] = {
      {"chkAutoHide", false, {"txtAutoHide", "spnAutoHide"}, false},
      {"chkAutoHide", true, {"txtAutoHide", "spnAutoHide"}, true},
      {"chkAutoReread", false, {"txtAutoReread", "spnAutoReread"}, false},
      {"chkAutoReread", true, {"txtAutoReread", "spnAutoReread"}, true},
      {"chkShowCenterX", true, {"txtConsoleX", "spnConsoleX"}, false},
      {"chkShowCenterX", false, {"txtConsoleX", "spnConsoleX"}, true},
      {"chkShowCenterY", true, {"txtConsoleY", "spnConsoleY"}, false},
      {"chkShowCenterY", false, {"txtConsoleY", "spnConsoleY"}, true},
      {"optNoSaveHistory",
       true,
       {"chkSaveInternal", "chkSaveMessage", "chkSaveShell", "lblMaxHistory", "txtMaxHistory",
        "spnMaxHistory", "chkInvertScroll"},
       false},
      {"optNoSaveHistory", false, {"chkSaveInternal", "chkSaveCommandLine", "txtMaxHistory"}, true},
      {"optNoType",
       true,
       {"chkETInternal", "chkETAlias", "chkETSysAlias", "chkETPath", "chkETPlugins", "chkETHistory",
        "chkSpace"},
       false},
      {"optNoType", false, {"chkETInternal", "chkSpace"}, true},
      {"chkEnableSounds", false, {"lstSounds", "txtSoundPath", "btnBrowseSound"}, false},
      {"chkEnableSounds", true, {"lstSounds", "txtSoundPath", "btnBrowseSound"}, true},
  };
  for (const EnableCase& c : cases) {
    SettingsForm form = Shown(FromText(""));
    form[c.decider].checked = c.checked;
    // Setting the mark alone changes nothing else. The rules run only when called with the
    // decider's name.
    ApplyControlRules(form, c.decider);
    for (const char* control : c.controls) {
      EXPECT_EQ(form[control].enabled, c.enabled)
          << c.decider << "=" << c.checked << " " << control;
    }
  }
  // The other EasyType boxes stay usable.
  SettingsForm form = Shown(FromText("[Type]\r\nEasyType=0"));
  EXPECT_TRUE(form["chkCase"].enabled && form["chkEnableET"].enabled);
}

// Disabling is only a matter of display. The marks under a switched off typing mode stay as they
// were and are stored, so the user's choice is still there when the mode is turned on again.
TEST(SettingsFieldMap, DisabledSourceBoxesKeepTheirStateAndAreStored) {
  const TSettings s = FromText("[Type]\r\nEasyType=0\r\nAlias=0\r\nHistory=1");
  SettingsForm form = Shown(s);
  EXPECT_FALSE(form["chkETAlias"].enabled);
  EXPECT_FALSE(form["chkETAlias"].checked);
  EXPECT_TRUE(form["chkETHistory"].checked);
  // Stored over fresh settings, so the values have to come from the disabled boxes and not from s.
  const TSettings back = Stored(form, TSettings{});
  EXPECT_FALSE(back.Type.Alias);
  EXPECT_TRUE(back.Type.History);
}

struct RightsCase {
  int rights;
  int autostart;
  bool none, allUsers, currentUser;
};

TEST(SettingsFieldMap, AutostartChoicesFollowTheRights) {
  // With rights 0 nothing can be chosen, with 1 everything. With 2 the choice for all users is
  // disabled, and if that is the very value in force, the other two are disabled as well.
  const RightsCase cases[] = {
      {0, 0, false, false, false}, {0, 2, false, false, false}, {1, 0, true, true, true},
      {1, 1, true, true, true},    {2, 0, true, false, true},   {2, 2, true, false, true},
      {2, 1, false, false, false},
  };
  for (const RightsCase& c : cases) {
    TSettings s = FromText("");
    s.Registry.AutostartRights = c.rights;
    s.Registry.Autostart = c.autostart;
    // The form is const, so controls are read with at, which cannot add an entry for a misspelt
    // name.
    const SettingsForm form = Shown(s);
    const std::string what =
        "rights " + std::to_string(c.rights) + " autostart " + std::to_string(c.autostart);
    EXPECT_EQ(form.at("optNoAutorun").enabled, c.none) << what;
    EXPECT_EQ(form.at("optAutostartLM").enabled, c.allUsers) << what;
    EXPECT_EQ(form.at("optAutostartCU").enabled, c.currentUser) << what;
    // The value read stays selected, enabled or not.
    const char* chosen = c.autostart == 0   ? "optNoAutorun"
                         : c.autostart == 1 ? "optAutostartLM"
                                            : "optAutostartCU";
    EXPECT_TRUE(form.at(chosen).checked) << what;
  }
  // The two flags are given opposite values, so a control bound to the wrong one would fail in
  // both rounds.
  for (const bool writable : {false, true}) {
    TSettings s = FromText("");
    s.Registry.ShellMenuWritable = writable;
    s.Registry.MultiUsersWritable = !writable;
    const SettingsForm form = Shown(s);
    EXPECT_EQ(form.at("chkAddTo").enabled, writable);
    EXPECT_EQ(form.at("chkMultiUsers").enabled, !writable);
    EXPECT_EQ(form.at("lblMultiUsers").enabled, !writable);
  }
}

TEST(SettingsFieldMap, DeadAliasButtonsNeedTheCheckAndTheFile) {
  struct Case {
    bool actions, file, running, check, back;
  };
  // Checking needs the actions and no running check, whether or not the file exists. Bringing the
  // aliases back needs the file as well. The third row has both and shows that a running check
  // alone disables the two buttons.
  const Case cases[] = {
      {false, true, false, false, false},
      {true, false, false, true, false},
      {true, true, false, true, true},
      {true, true, true, false, false},
  };
  for (const Case& c : cases) {
    FormInputs in = Inputs();
    in.deadAliasActions = c.actions;
    in.deadAliasFileExists = c.file;
    in.deadAliasCheckRunning = c.running;
    const SettingsForm form = Shown(FromText(""), in);
    EXPECT_EQ(form.at("btnCheckDeadAliases").enabled, c.check);
    EXPECT_EQ(form.at("btnBackAllDA").enabled, c.back);
  }
}

TEST(SettingsFieldMap, DeadAliasCheckReportsOnTheConfigPageUntilItEnds) {
  // ControlShown depends on the page that is open, so the test opens this page before it asks
  // about the report.
  constexpr int kConfigPage = 15;
  FormInputs in = Inputs();
  in.deadAliasActions = true;
  in.deadAliasFileExists = true;
  const TSettings s = FromText("");
  SettingsForm form = Shown(s, in);
  ShowPage(form, kConfigPage);
  // Nothing to report before the first check.
  EXPECT_TRUE(ControlShown(form, "btnCheckDeadAliases"));
  EXPECT_FALSE(ControlShown(form, "lblChecking"));
  EXPECT_FALSE(ControlShown(form, "pbrCheckDA"));

  // Three aliases are counted 0 to 2, so the bar's maximum is the count minus one and the last
  // step fills it.
  ShowDeadAliasCheckStarted(form, 3);
  EXPECT_TRUE(ControlShown(form, "lblChecking"));
  EXPECT_TRUE(ControlShown(form, "pbrCheckDA"));
  EXPECT_FALSE(form.at("btnCheckDeadAliases").enabled);
  EXPECT_FALSE(form.at("btnBackAllDA").enabled);
  EXPECT_EQ(form.at("pbrCheckDA").min, 0);
  EXPECT_EQ(form.at("pbrCheckDA").max, 2);
  EXPECT_EQ(form.at("pbrCheckDA").position, 0);
  // A step moves the bar and changes the text together, while ShowDeadAliasCheckLabel below
  // changes the text and leaves the bar at 2.
  ShowDeadAliasCheckStep(form, 2, "Checking alias calc");
  EXPECT_EQ(form.at("lblChecking").text, "Checking alias calc");
  EXPECT_EQ(form.at("pbrCheckDA").position, 2);
  ShowDeadAliasCheckLabel(form, "Generating file list [C:\\]");
  EXPECT_EQ(form.at("lblChecking").text, "Generating file list [C:\\]");
  EXPECT_EQ(form.at("pbrCheckDA").position, 2);
  // Page 16 is the one with fraEditor. It stays closed while a check runs, and -1 says that no
  // page was opened.
  EXPECT_EQ(ShowPage(form, 16), -1);

  // Apply meanwhile shows the settings again: the report stays and the buttons stay disabled.
  in.deadAliasCheckRunning = true;
  ShowSettings(s, in, form);
  EXPECT_EQ(ShowPage(form, kConfigPage), kConfigPage);
  // Bar position and text are the progress of the check and not settings, so showing the settings
  // again must not reset them.
  EXPECT_TRUE(ControlShown(form, "pbrCheckDA"));
  EXPECT_EQ(form.at("pbrCheckDA").position, 2);
  EXPECT_EQ(form.at("lblChecking").text, "Generating file list [C:\\]");
  EXPECT_FALSE(form.at("btnCheckDeadAliases").enabled);
  EXPECT_FALSE(form.at("btnBackAllDA").enabled);

  // The end hides the bar but keeps the label for the final message, and both the check button and
  // page 16 are available again.
  ShowDeadAliasCheckEnded(form, "Check complete");
  EXPECT_TRUE(ControlShown(form, "lblChecking"));
  EXPECT_EQ(form.at("lblChecking").text, "Check complete");
  EXPECT_FALSE(ControlShown(form, "pbrCheckDA"));
  EXPECT_TRUE(form.at("btnCheckDeadAliases").enabled);
  EXPECT_EQ(ShowPage(form, 16), 16);

  // A single alias: the bar has one place.
  ShowDeadAliasCheckStarted(form, 1);
  // One alias has only the index 0, so minimum and maximum are equal and the single step leaves
  // the bar where it is.
  EXPECT_EQ(form.at("pbrCheckDA").max, 0);
  ShowDeadAliasCheckStep(form, 0, "Checking alias calc");
  EXPECT_EQ(form.at("pbrCheckDA").position, 0);
}

// The form keeps its own copy of all three colour sets. Picks go there and survive switching
// between sets, but reach the settings only when the form is stored.
TEST(SettingsFieldMap, ColourSetsAreEditedInTheDialogsCopy) {
  const TSettings s = FromText("[Type]\r\nEasyType=1");
  SettingsForm form = Shown(s);
  EXPECT_EQ(form["boxETColor"].selected, 1);
  SelectColorSet(form, 2);
  PickColor(form, "shpBorderColor", 0xABCDEF);
  EXPECT_EQ(form["shpBorderColor"].color, 0xABCDEFu);
  // Set 1 still shows its own border colour, so the pick went to set 2 alone. Going back to set 2
  // brings the picked colour up again.
  SelectColorSet(form, 1);
  EXPECT_EQ(form["shpBorderColor"].color, 12615680u);
  SelectColorSet(form, 2);
  EXPECT_EQ(form["shpBorderColor"].color, 0xABCDEFu);
  // Apply: stored, then shown again with the current mode's set in the combo.
  TSettings applied = Stored(form, s);
  EXPECT_EQ(applied.Colors[2].BorderColor, 0xABCDEF);
  EXPECT_EQ(s.Colors[2].BorderColor, 12615680);  // nothing reached the settings before
  // The combo stood at set 2. Showing the settings puts it back to 1, since EasyType is 1, and the
  // colours on screen change with it.
  ShowSettings(applied, Inputs(), form);
  EXPECT_EQ(form["boxETColor"].selected, 1);
  EXPECT_EQ(form["shpBorderColor"].color, 12615680u);
}

TEST(SettingsFieldMap, LanguagePicksShowCreditsAndAnUnreadableOneIsNotTaken) {
  TSettings s = FromText("");
  // Language texts are lines of the form key = value. The credits of the current language are
  // taken from them when the settings are shown.
  s.Language.Lines = {"author = Someone", "version = 1.0"};
  SettingsForm form = Shown(s);
  EXPECT_EQ(form["txtAuthor"].text, "Someone");
  EXPECT_EQ(form["boxLanguage"].selected, 1);

  // The selection and PickLanguage go together: the first says which language is meant, the second
  // brings its credits and whether its file could be read.
  form["boxLanguage"].selected = 0;
  PickLanguage(form, {"Hans", "2.1", true});
  EXPECT_EQ(form["txtAuthor"].text, "Hans");
  EXPECT_EQ(form["txtVersion"].text, "2.1");
  EXPECT_EQ(Stored(form, s).Language.Language, "Deutsch");

  // The default credits have the readable flag off. Both boxes are emptied, and storing keeps the
  // language of the base, English, instead of taking the one picked.
  PickLanguage(form, {});
  EXPECT_EQ(form["txtAuthor"].text, "");
  EXPECT_EQ(form["txtVersion"].text, "");
  EXPECT_EQ(Stored(form, s).Language.Language, "English");

  // No language files at all: the list is empty and the language stays.
  FormInputs none = Inputs();
  // With no items there is no name to store, so the language in the base has to survive.
  none.languages = {};
  EXPECT_EQ(Stored(Shown(s, none), s).Language.Language, "English");
}

// One edit box serves all nine sounds. The form holds a path for each, and selecting a sound puts
// its path in the box, so earlier edits must not be lost by moving on.
TEST(SettingsFieldMap, SoundPathsStayInTheScratchListUntilStored) {
  const TSettings s = FromText("[Sounds]\r\nExecuteAlias=old.wav");
  SettingsForm form = Shown(s);
  SelectSound(form, 1);
  EXPECT_EQ(form["txtSoundPath"].text, "old.wav");
  EditSoundPath(form, "new.wav");
  // Index 8 is the last of the nine sounds and is stored as ExecuteAllOther, while index 1 is
  // ExecuteAlias.
  SelectSound(form, 8);
  EditSoundPath(form, "other.wav");
  // Going back must show the edited path and not the one that was loaded.
  SelectSound(form, 1);
  EXPECT_EQ(form["txtSoundPath"].text, "new.wav");
  const TSettings back = Stored(form, s);
  EXPECT_EQ(back.Sound.ExecuteAlias, "new.wav");
  EXPECT_EQ(back.Sound.ExecuteAllOther, "other.wav");
}

TEST(SettingsFieldMap, SoundFilesInsideTheProgramFolderBecomeRelative) {
  const struct {
    const char* chosen;
    const char* stored;
  } cases[] = {
      {"C:\\Korvex\\Sounds\\ok.wav", "Sounds\\ok.wav"},
      {"D:\\Media\\ok.wav", "D:\\Media\\ok.wav"},
      {"c:\\korvex\\Sounds\\ok.wav", "c:\\korvex\\Sounds\\ok.wav"},  // letter case counts
      {"C:\\KorvexOld\\a.wav", "C:\\KorvexOld\\a.wav"},
  };
  // The folder is compared with its closing backslash. That is why C:\KorvexOld is not taken for a
  // part of C:\Korvex, whose name it begins with.
  for (const auto& c : cases) EXPECT_EQ(RelativeSoundPath(c.chosen, "C:\\Korvex\\"), c.stored);

  test::FakePlatform platform;
  // The fake platform knows only the folders entered here, by their normalised names. Any other
  // folder counts as missing.
  platform.folders.insert(test::FakePlatform::Normalise("C:\\Korvex\\Sounds"));
  platform.folders.insert(test::FakePlatform::Normalise("D:\\Media"));
  // The picker opens in the folder of the current path if that exists. A relative path is first
  // put behind the program folder, and a missing folder such as E:\Gone falls back to the program
  // folder.
  EXPECT_EQ(SoundPickerFolder(platform, "D:\\Media\\x.wav", "C:\\Korvex\\"), "D:\\Media\\");
  EXPECT_EQ(SoundPickerFolder(platform, "Sounds\\x.wav", "C:\\Korvex\\"), "C:\\Korvex\\Sounds\\");
  EXPECT_EQ(SoundPickerFolder(platform, "E:\\Gone\\x.wav", "C:\\Korvex\\"), "C:\\Korvex\\");
  EXPECT_EQ(SoundPickerFolder(platform, "", "C:\\Korvex\\"), "C:\\Korvex\\");
}

TEST(SettingsFieldMap, PathPickersStartInTheBoxFolderAndQuoteBlanks) {
  // The part up to and including the last backslash is kept, with the opening quote still in
  // front. A caller that needs a plain folder has to remove that quote.
  EXPECT_EQ(FolderPart("\"c:\\Program Files\\IE\\IEXPLORE.EXE\""), "\"c:\\Program Files\\IE\\");
  EXPECT_EQ(FolderPart("explorer.exe"), "");
  // Quotes are added only when the path has a blank, which would otherwise end the program name in
  // a command line.
  EXPECT_EQ(QuotedWhenBlank("C:\\Program Files\\x.exe"), "\"C:\\Program Files\\x.exe\"");
  EXPECT_EQ(QuotedWhenBlank("C:\\Tools\\x.exe"), "C:\\Tools\\x.exe");
}

TEST(SettingsFieldMap, CaptionsFillListsAndTitleEachPageLikeItsEntry) {
  TSettingsLanguage language;
  // Only three texts are given. A missing key is shown as the key itself, so settingsappearance
  // and priorinormal below stand for untranslated texts.
  language.Lines = {"settingscolors = Farben", "priorilow = Niedrig", "ok = Gut"};
  SettingsForm form;
  ApplyCaptions(form, language);
  EXPECT_EQ(form["btnOK"].text, "Gut");
  EXPECT_EQ(form["lstSettings"].items.size(), 18u);
  // The list entry and the title of its page come from the same key, so both show Farben.
  EXPECT_EQ(form["lstSettings"].items[4], "Farben");
  EXPECT_EQ(form["fraColors"].text, "Farben");
  EXPECT_EQ(form["fraAppearance"].text, "settingsappearance");
  EXPECT_EQ(form["boxPriority"].items,
            (std::vector<std::string>{"Niedrig", "priorinormal", "priorihigh", "priorirealtime"}));
  // Captions fill the lists but select nothing here. The selection is made later by ShowSettings.
  EXPECT_EQ(form["boxPriority"].selected, -1);
  EXPECT_EQ(form["lstSounds"].items.size(), 9u);
  EXPECT_EQ(form["boxETColor"].items.size(), 3u);
  // Applied again (a reread while the dialog is open), lists are not doubled and each shows the
  // item it showed, which OK then stores.
  const std::pair<const char*, int> chosen[] = {
      {"lstSettings", 14}, {"boxPriority", 2}, {"boxETColor", 0}, {"lstSounds", 5}};
  // Each list gets an item other than its first or none, except the colour sets, where 0 has to be
  // told apart from no selection.
  for (const auto& [list, item] : chosen) form[list].selected = item;
  ApplyCaptions(form, language);
  EXPECT_EQ(form["lstSettings"].items.size(), 18u);
  for (const auto& [list, item] : chosen) EXPECT_EQ(form[list].selected, item) << list;
}

TEST(SettingsFieldMap, ClearHistoryCaptionAndItsButton) {
  TSettings s = FromText("");
  s.Language.Lines = {"clearhistory = Clear", "clearhistory2 = history lines"};
  FormInputs in = Inputs();
  in.historyLines = 3;
  SettingsForm form = Shown(s, in);
  // The caption is put together from the first text, the number of lines and the second text.
  EXPECT_EQ(form["btnClearHistory"].text, "Clear 3 history lines");
  EXPECT_TRUE(form["btnClearHistory"].enabled);
  // The count can be updated on its own, without showing all settings again. At 0 there is nothing
  // to clear, so the button is disabled as well.
  ShowHistoryCount(form, s.Language, 0);
  EXPECT_EQ(form["btnClearHistory"].text, "Clear 0 history lines");
  EXPECT_FALSE(form["btnClearHistory"].enabled);
}

TEST(SettingsFieldMap, EditConfigPageStaysEmptyWhileADeadAliasCheckRuns) {
  FormInputs in = Inputs();
  SettingsForm form = Shown(FromText(""), in);
  EXPECT_EQ(ShowPage(form, 16), 16);
  EXPECT_TRUE(ControlShown(form, "fraEditor"));
  EXPECT_FALSE(ControlShown(form, "fraPlugins"));
  in.deadAliasCheckRunning = true;
  form = Shown(FromText(""), in);
  // The list moves to entry 16 although no page opens, so the selected entry and the visible page
  // can differ. Code that needs the open page should use the returned number.
  EXPECT_EQ(ShowPage(form, 16), -1);
  EXPECT_EQ(form["lstSettings"].selected, 16);
  EXPECT_FALSE(ControlShown(form, "fraEditor"));
  // Only page 16 is held back by the running check. The OK button belongs to the frame and is
  // visible along with the controls of page 4.
  EXPECT_EQ(ShowPage(form, 4), 4);
  EXPECT_TRUE(ControlShown(form, "shpTextColor"));
  EXPECT_TRUE(ControlShown(form, "btnOK"));
  // A number beyond the last page opens the first one, so a bad page number still leaves a page on
  // screen.
  EXPECT_EQ(ShowPage(form, 99), 0);
}

}  // namespace
}  // namespace kvx
