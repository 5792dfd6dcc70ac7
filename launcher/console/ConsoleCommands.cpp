#include "console/ConsoleCommands.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/LineText.h"
#include "core/CoreContext.h"
#include "core/Dispatch.h"
#include "core/History.h"
#include "core/Launch.h"
#include "core/SystemAliases.h"
#include "easytype/TypingModel.h"
#include "settings/Language.h"
#include "settings/Settings.h"

namespace kvx {

ConsoleCommands::ConsoleCommands(CoreContext& core, PluginHost& plugins, TypingModel& typing,
                                 ConsoleView& view, DataPaths paths)
    : core_(core),
      plugins_(plugins),
      typing_(typing),
      view_(view),
      paths_(std::move(paths)),
      lines_([this](const std::string& line, LineOrigin origin) { DispatchLine(line, origin); },
             [this] { view_.WakeLines(); }, [this] { SaveOwedHistory(); }) {
  // A line's entry is on the disk once its dispatch has ended, not inside it: a line that runs
  // for long, or a burst of lines from outside, writes the file once.
  core_.history.saveSoon = [this] {
    if (lines_.Running()) {
      historyOwed_ = true;
    } else {
      core_.history.Save(core_.platform, core_.historyPath);
    }
  };
}

ConsoleCommands::~ConsoleCommands() {
  core_.history.saveSoon = nullptr;
}

void ConsoleCommands::SaveOwedHistory() {
  // The use counts of the lines typed go with them.
  if (core_.useCounts.SavePending()) core_.useCounts.Save(core_.platform, core_.useCountPath);
  if (!std::exchange(historyOwed_, false)) return;
  core_.history.Save(core_.platform, core_.historyPath);
}

std::span<const ConsoleCommands::Row> ConsoleCommands::Table() {
  using C = ConsoleCommands;
  using I = InternalCommand;
  using K = RowKind;
  constexpr ConsoleShortcut none{};
  constexpr auto ctrl = [](int key) { return ConsoleShortcut{key, true}; };
  constexpr auto plain = [](int key) { return ConsoleShortcut{key, false}; };
  constexpr auto Separator = [](std::string_view name, bool inConsole, bool inTray) {
    return Row{K::Separator, kMenuNone, name, {}, {}, inConsole, inTray, std::nullopt, nullptr};
  };
  constexpr auto Typed = [](InternalCommand command, void (C::*run)(const std::string&)) {
    return Row{K::TypedOnly, kMenuNone, {}, {}, {}, false, false, command, run};
  };
  static constexpr Row kTable[] = {
      {K::MenuItem, kMenuShowConsole, "mnuShowConsole", "consoleshow", none, false, true,
       std::nullopt, &C::ShowConsole},
      {K::MenuItem, kMenuHideConsole, "mnuHideConsole", "consolehide", plain(kKeyEscape), true,
       false, I::Hide, &C::HideConsole},
      Separator("mnuBorder2", true, false),
      {K::MenuItem, kMenuCut, "mnuCut", "consolecut", ctrl('X'), true, false, std::nullopt,
       &C::Cut},
      {K::MenuItem, kMenuCopy, "mnuCopy", "consolecopy", ctrl('C'), true, false, std::nullopt,
       &C::Copy},
      {K::MenuItem, kMenuPaste, "mnuPaste", "consolepaste", ctrl('V'), true, false, std::nullopt,
       &C::Paste},
      Separator("mnuBorder3", true, false),
      {K::MenuItem, kMenuClear, "mnuClear", "consoleclear", ctrl('W'), true, false, std::nullopt,
       &C::Clear},
      {K::MenuItem, kMenuSelectAll, "mnuSelectAll", "consoleselectall", ctrl('A'), true, false,
       std::nullopt, &C::SelectAll},
      {K::MenuItem, kMenuUndo, "mnuUndo", "consoleundo", ctrl('Z'), true, false, std::nullopt,
       &C::Undo},
      Separator("mnuBorder4", true, false),
      {K::MenuItem, kMenuNewAlias, "mnuNewAlias", "consolenewalias", ctrl('N'), true, false,
       std::nullopt, &C::NewAlias},
      {K::MenuItem, kMenuDeleteString, "mnuDelString", "consoledeletestring", ctrl(kKeyDelete),
       true, false, std::nullopt, &C::DeleteString},
      {K::MenuItem, kMenuOpenFolder, "mnuOpenFolder", "consoleopenfolder", ctrl('D'), true, false,
       std::nullopt, &C::OpenAliasFolder},
      Separator("mnuBorder5", true, false),
      {K::MenuItem, kMenuReread, "mnuReread", "consolerereadconfig", ctrl('R'), true, true,
       I::Reread, &C::RereadConfigs},
      {K::MenuItem, kMenuToggleEasyType, "mnuToggleET", "consoleonoffet", ctrl('T'), true, false,
       std::nullopt, &C::ToggleEasyType},
      {K::MenuItem, kMenuSettings, "mnuSettings", "consolesettings", ctrl('S'), true, true,
       I::Settings, &C::Settings},
      // "Config Editor..." starts at the alias named as the console line; "/config" (the line is
      // the command) keeps where the editor last started.
      {K::MenuItem, kMenuEditor, "mnuEditor", "consoleconfigeditor", ctrl('E'), true, true,
       std::nullopt, &C::ConfigEditor},
      Separator("mnuBorder6", true, true),
      {K::MenuItem, kMenuHelp, "mnuHelp", "consolehelp", plain(kKeyF1), true, true, I::Help,
       &C::Help},
      {K::MenuItem, kMenuAbout, "mnuAbout", "consoleaboutprogram", none, true, true, I::About,
       &C::About},
      Separator("mnuBorder7", true, true),
      {K::MenuItem, kMenuExit, "mnuExit", "consoleexit", ctrl('Q'), true, true, I::Exit, &C::Exit},
      Typed(I::Config, &C::ConfigEditorKept),
      Typed(I::HomeDir, &C::HomeDir),
      Typed(I::IniDir, &C::IniDir),
      Typed(I::IniFiles, &C::IniFiles),
      Typed(I::Load, &C::LoadPlugin),
      Typed(I::Unload, &C::UnloadPlugin),
  };
  return kTable;
}

std::span<const ConsoleCommands::Row> ConsoleMenuItems() {
  const auto table = ConsoleCommands::Table();
  const auto end = std::find_if(table.begin(), table.end(), [](const ConsoleCommands::Row& row) {
    return row.kind == ConsoleCommands::RowKind::TypedOnly;
  });
  return table.first(static_cast<std::size_t>(end - table.begin()));
}

bool MenuItemShown(const ConsoleCommands::Row& item, bool fromTray, const TSettings& settings) {
  if (item.id == kMenuUndo && !settings.Undo.UseUndo) return false;
  return fromTray ? item.inTray : item.inConsole;
}

std::optional<ConsoleMenuId> ShortcutItem(int key, const HeldModifiers& held) {
  // Ctrl alone: Ctrl+Alt+Shift+Q starts move mode and does not exit.
  const bool ctrlAlone = held.ctrl && !held.shift && !held.alt;
  for (const ConsoleCommands::Row& row : ConsoleMenuItems()) {
    const ConsoleShortcut& s = row.shortcut;
    if (s.key != 0 && s.key == key && (!s.ctrl || ctrlAlone)) return row.id;
  }
  return std::nullopt;
}

std::span<const TextTarget> ConsoleTextTargets() {
  static const std::vector<TextTarget> texts = [] {
    std::vector<TextTarget> t = {{"frmKVXConsole", "systemtrayhint"}};
    for (const ConsoleCommands::Row& row : ConsoleMenuItems()) {
      if (row.kind == ConsoleCommands::RowKind::MenuItem) t.push_back({row.name, row.key});
    }
    return t;
  }();
  return texts;
}

void ConsoleCommands::Run(ConsoleMenuId item) {
  for (const Row& row : Table()) {
    if (row.kind == RowKind::MenuItem && row.id == item) {
      (this->*row.run)(std::string());
      return;
    }
  }
}

void ConsoleCommands::RunInternalCommand(InternalCommand command, const std::string& parameters) {
  // The dispatcher plays the internal-command sound after this.
  for (const Row& row : Table()) {
    if (row.typed == command) {
      (this->*row.run)(parameters);
      return;
    }
  }
}

// Sorts the line by its kind: an Add line opens the alias editor with the text filled in, a
// Dispatch line goes to the line queue, and other kinds are dropped without a message.
void ConsoleCommands::HandOverArgumentLine(const std::string& line, bool now) {
  const ArgumentLine a = ClassifyArgumentLine(line);
  if (a.kind == ArgumentLine::Add) {
    view_.OpenSettingsDialog(SettingsPage::EditConfig, editorStart_.Kept(), a.text);
    return;
  }
  if (a.kind != ArgumentLine::Dispatch) return;
  // Even with `now` set, a line is queued when another is still running, so one dispatch is not
  // started inside another.
  if (now && !lines_.Running()) {
    lines_.RunNow(a.text, LineOrigin::CommandLine);
  } else {
    lines_.Queue(a.text, LineOrigin::CommandLine);
  }
}

void ConsoleCommands::DispatchLine(const std::string& line, LineOrigin origin) {
  typing_.KeepCandidates();
  // The user's own choices rank EasyType's lists; lines from outside are no choice of theirs.
  const bool typed = origin == LineOrigin::Typed;
  if (typed) {
    core_.useCounts.Record(core_.platform, typing_.TypedFor(line), line,
                           core_.platform.SecondsNow());
  }
  // Lines from outside never run in Shift mode.
  core_.flags.shiftMode = typed && core_.flags.shiftMode;
  core_.flags.commandLineOrigin = origin == LineOrigin::CommandLine;
  core_.flags.messageOrigin = origin == LineOrigin::Message;
  Dispatch(core_, *this, line);
}

void ConsoleCommands::ReadDataFiles() {
  std::string error;
  if (!core_.settings.Load(core_.platform, error) && !error.empty()) {
    core_.platform.ShowMessage(error);
  }
  ReloadAliases();
  core_.history.Load(core_.platform, core_.historyPath);
  core_.useCounts.Load(core_.platform, core_.useCountPath);
}

void ConsoleCommands::Reread() {
  ReadDataFiles();
  // Plug-ins stay loaded; those that keep files of their own read them again.
  plugins_.Reread();
  view_.ApplySettings();
  // A shown hint was composed from the lists as they were before.
  view_.RefreshHint();
}

void ConsoleCommands::ReloadAliases() {
  // A check running meanwhile follows its place in the lines read; what it removed is made again
  // on them, as on any other program's version of the file.
  core_.aliases.Load(core_.platform, core_.aliasPath);
  core_.settings.SystemAliases.RebuildOnFirstUse(core_.platform, RebuildSystemAliases);
  // The lines completion narrows from may have been replaced.
  typing_.SourcesChanged();
}

void ConsoleCommands::CheckDeadAliasesAtStart() {
  GetBackDeadAliases(core_, paths_.deadAliases);
  // Completion narrows from the lines as they are now.
  typing_.SourcesChanged();
  StartDeadAliasCheck(false);
}

bool ConsoleCommands::StartDeadAliasCheck(bool fromDialog) {
  if (check_ || paths_.deadAliases.empty()) return false;
  check_ = std::make_unique<DeadAliasCheck>(core_, plugins_, paths_.deadAliases);
  checkFromDialog_ = fromDialog;
  stepping_ = true;
  const DeadAliasStep step = check_->Step();
  stepping_ = false;
  AfterCheckStep(step);
  return true;
}

void ConsoleCommands::StepDeadAliasCheck() {
  // A message box of a step lets the step's own message through: it waits for the step.
  if (!check_ || stepping_) return;
  stepping_ = true;
  DeadAliasStep step = check_->Step();
  bool answered = false;
  if (step == DeadAliasStep::Asking) {
    if (check_->Cancelled()) {
      // Not shown yet: it is asked no more.
      check_->Answer(DeadAliasAnswer::Cancel);
    } else {
      view_.ShowDeadAliasProgress(check_->Progress(), check_->TakeBalloon());
      asking_ = true;
      check_->Answer(view_.AskDeadAliasQuestion(check_->Question()));
      asking_ = false;
      answered = true;
    }
    // The answer is acted on at once: once the box has gone, so has what it asked about.
    step = check_->Step();
  }
  stepping_ = false;
  AfterCheckStep(step);
  if (answered) view_.DeadAliasQuestionAnswered();
}

void ConsoleCommands::AfterCheckStep(DeadAliasStep step) {
  if (endAsked_) {
    // The program is to end: the check ends now, then the console closes.
    endAsked_ = false;
    if (EndDeadAliasCheck()) view_.Close();
    return;
  }
  view_.ShowDeadAliasProgress(check_->Progress(), check_->TakeBalloon());
  if (step == DeadAliasStep::Done) {
    EndCheck();
  } else {
    view_.PostCheckStep();
  }
}

void ConsoleCommands::EndCheck() {
  const std::unique_ptr<DeadAliasCheck> check = std::move(check_);
  // Completion narrows from the lines as they were.
  typing_.SourcesChanged();
  view_.DeadAliasCheckEnded(check->Result(), checkFromDialog_);
}

void ConsoleCommands::CancelDialogsCheck() {
  if (check_ && checkFromDialog_) check_->Cancel();
}

bool ConsoleCommands::EndDeadAliasCheck() {
  if (!check_) return true;
  check_->Cancel();
  if (stepping_) {
    endAsked_ = true;
    return false;
  }
  stepping_ = true;
  for (DeadAliasStep step = check_->Step(); step != DeadAliasStep::Done; step = check_->Step()) {
    // A question not shown yet is asked no more.
    if (step == DeadAliasStep::Asking) check_->Answer(DeadAliasAnswer::Cancel);
  }
  stepping_ = false;
  EndCheck();
  return true;
}

void ConsoleCommands::OnShown() {
  TSettings& s = core_.settings;
  if (s.Config.RereadHotKey) ReloadAliases();
  // Only mode 0 is switched to 1; another mode already chosen stays. The colors are applied again
  // just when the mode has changed.
  if (s.Type.EnableET && s.Type.EasyType == 0) {
    s.Type.EasyType = 1;
    view_.ApplyColors();
  }
  core_.history.ResetCursor();
  core_.flags.shiftMode = false;
}

// The plug-in list is written inside SaveAllButAliases, so that call has to come before UnloadAll,
// after which the loaded plug-ins are gone.
void ConsoleCommands::SaveAndUnload() {
  SaveAllButAliases();
  core_.aliases.Save(core_.platform, core_.settings, core_.aliasPath);
  plugins_.UnloadAll();
}

void ConsoleCommands::SaveAllButAliases() {
  std::string error;
  if (!core_.settings.Save(core_.platform, error) && !error.empty()) view_.ShowInfo(error);
  core_.history.Save(core_.platform, core_.historyPath);
  core_.useCounts.Save(core_.platform, core_.useCountPath);
  error.clear();
  if (!plugins_.WriteList(paths_.plugins, error) && !error.empty()) view_.ShowInfo(error);
}

void ConsoleCommands::StepHistory(bool older) {
  if (core_.settings.History.InvertScroll) older = !older;
  const bool shift = core_.flags.shiftMode;
  auto text = older ? core_.history.Older(shift) : core_.history.Newer(shift);
  if (text) {
    view_.SetLine(*text, text->size(), 0);
  } else if (!shift) {
    // Nothing older or newer: the text stays, and the caret still goes to its end.
    const LineState line = view_.Line();
    view_.SetLine(line.text, line.text.size(), 0);
  }
}

void ConsoleCommands::PrepareConsole() {
  if (core_.settings.Show.HideConsole) view_.HideConsole();
  view_.SetLine("", 0, 0);
  view_.HideHint();
}

bool ConsoleCommands::OfferToPlugins(const std::string& line, bool throughAlias) {
  return plugins_.OfferLine(line, throughAlias);
}

std::size_t ConsoleCommands::CountPluginStrings(std::string_view action) {
  return plugins_.CountFixedStrings(action);
}

// Negative positions become 0 before the cast, since -1 turned into std::size_t would be a huge
// offset.
void ConsoleCommands::ReplaceConsoleText(const std::string& text, int selStart, int selLength) {
  view_.SetLine(text, static_cast<std::size_t>(std::max(0, selStart)),
                static_cast<std::size_t>(std::max(0, selLength)));
}

void ConsoleCommands::RecordPluginLine(const std::string& line) {
  kvx::RecordPluginLine(core_, line);
}

void ConsoleCommands::PlayPluginSound() {
  PlaySoundFile(core_, core_.settings.Sound.ExecutePlugin);
}

void ConsoleCommands::ShowConsole(const std::string&) {
  view_.ShowConsole();
}

void ConsoleCommands::HideConsole(const std::string&) {
  view_.HideConsole();
}

void ConsoleCommands::Cut(const std::string&) {
  // The typing model gets the line as it stands before the edit; after the edit the old text could
  // no longer be read from the view.
  typing_.BeforeCutOrPaste(view_.Line());
  view_.Edit(EditAction::Cut);
}

void ConsoleCommands::Copy(const std::string&) {
  view_.Edit(EditAction::Copy);
}

void ConsoleCommands::Paste(const std::string&) {
  typing_.BeforeCutOrPaste(view_.Line());
  view_.Edit(EditAction::Paste);
}

void ConsoleCommands::Clear(const std::string&) {
  view_.SetLine("", 0, 0);
}

void ConsoleCommands::SelectAll(const std::string&) {
  view_.Edit(EditAction::SelectAll);
}

void ConsoleCommands::Undo(const std::string&) {
  if (!core_.settings.Undo.UseUndo) return;
  if (auto line = typing_.Undo()) view_.SetLine(line->text, line->caret, line->selLength);
}

// Takes the same path as an "--add=" line from outside, so the editor opens in one way for both.
// An empty console line is replaced by kBlankAddText.
void ConsoleCommands::NewAlias(const std::string&) {
  const std::string line = view_.Line().text;
  // The alias editor reads this text as "no path: a blank alias".
  HandOverArgumentLine("--add=" + (line.empty() ? std::string(kBlankAddText) : line));
}

void ConsoleCommands::DeleteString(const std::string&) {
  const std::string text(TrimLine(view_.Line().text));
  if (text.empty()) return;
  const std::size_t before = core_.aliases.lines.size();
  core_.aliases.RemoveAliases(core_.platform, core_.settings, core_.aliasPath, text);
  if (core_.aliases.lines.size() != before) view_.SetLine("", 0, 0);
  if (auto next = core_.history.RemoveEntries(core_.platform, core_.historyPath, text)) {
    view_.SetLine(*next, next->size(), 0);
  }
}

void ConsoleCommands::OpenAliasFolder(const std::string&) {
  // Read before PrepareConsole, which empties the line.
  const std::string line(TrimLine(view_.Line().text));
  PrepareConsole();
  for (const std::string& folder :
       AliasFoldersFor(core_.platform, line, core_.aliases.lines, core_.settings.SystemAliases,
                       core_.settings.Type.Case)) {
    OpenFolder(core_, folder);
  }
}

void ConsoleCommands::RereadConfigs(const std::string&) {
  Reread();
}

// The mode is changed first, as ApplyColors has to see the new one.
void ConsoleCommands::ToggleEasyType(const std::string&) {
  core_.settings.Type.EasyType = ToggledEasyTypeMode(core_.settings.Type.EasyType);
  view_.ApplyColors();
}

void ConsoleCommands::Settings(const std::string&) {
  view_.OpenSettingsDialog(SettingsPage::First, 0, {});
}

// Starts the editor from the console text, whereas ConfigEditorKept reads the position
// editorStart_ already holds and leaves the console text out of it.
void ConsoleCommands::ConfigEditor(const std::string&) {
  view_.OpenSettingsDialog(SettingsPage::EditConfig,
                           editorStart_.FromConsoleText(view_.Line().text, core_.aliases.lines),
                           {});
}

void ConsoleCommands::ConfigEditorKept(const std::string&) {
  view_.OpenSettingsDialog(SettingsPage::EditConfig, editorStart_.Kept(), {});
}

void ConsoleCommands::Help(const std::string&) {
  PrepareConsole();
  OpenHelpFile(core_.platform, core_.programFolder, core_.settings.Language.Language);
}

void ConsoleCommands::About(const std::string&) {
  view_.ShowAbout();
}

void ConsoleCommands::Exit(const std::string&) {
  view_.HideConsole();
  // The shutdown runs from the message loop, after the running dispatch has unwound.
  view_.Close();
}

void ConsoleCommands::HomeDir(const std::string&) {
  OpenFolder(core_, core_.programFolder);
}

void ConsoleCommands::IniDir(const std::string&) {
  OpenFolder(core_, FolderPart(core_.aliasPath));
}

// The console is hidden before the message with the file paths comes up.
void ConsoleCommands::IniFiles(const std::string&) {
  view_.HideConsole();
  view_.ShowInfo(IniFilesText(paths_));
}

void ConsoleCommands::LoadPlugin(const std::string& name) {
  plugins_.LoadByName(name);
}

void ConsoleCommands::UnloadPlugin(const std::string& name) {
  plugins_.UnloadByName(name);
}

}  // namespace kvx
