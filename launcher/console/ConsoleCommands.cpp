#include "console/ConsoleCommands.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/LineText.h"
#include "core/CoreContext.h"
#include "core/Dispatch.h"
#include "core/History.h"
#include "core/Launch.h"
#include "core/SystemAliases.h"
#include "easytype/TypingModel.h"
#include "settings/Language.h"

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

std::span<const ConsoleCommands::Command> ConsoleCommands::Table() {
  using C = ConsoleCommands;
  using I = InternalCommand;
  static constexpr std::array<Command, 24> kTable = {{
      {kMenuShowConsole, std::nullopt, &C::ShowConsole},
      {kMenuHideConsole, I::Hide, &C::HideConsole},
      {kMenuCut, std::nullopt, &C::Cut},
      {kMenuCopy, std::nullopt, &C::Copy},
      {kMenuPaste, std::nullopt, &C::Paste},
      {kMenuClear, std::nullopt, &C::Clear},
      {kMenuSelectAll, std::nullopt, &C::SelectAll},
      {kMenuUndo, std::nullopt, &C::Undo},
      {kMenuNewAlias, std::nullopt, &C::NewAlias},
      {kMenuDeleteString, std::nullopt, &C::DeleteString},
      {kMenuOpenFolder, std::nullopt, &C::OpenAliasFolder},
      {kMenuReread, I::Reread, &C::RereadConfigs},
      {kMenuToggleEasyType, std::nullopt, &C::ToggleEasyType},
      {kMenuSettings, I::Settings, &C::Settings},
      // "Config Editor..." starts at the alias named as the console line; "/config" (the line is
      // the command) keeps where the editor last started.
      {kMenuEditor, std::nullopt, &C::ConfigEditor},
      {kMenuSeparator, I::Config, &C::ConfigEditorKept},
      {kMenuHelp, I::Help, &C::Help},
      {kMenuAbout, I::About, &C::About},
      {kMenuExit, I::Exit, &C::Exit},
      {kMenuSeparator, I::HomeDir, &C::HomeDir},
      {kMenuSeparator, I::IniDir, &C::IniDir},
      {kMenuSeparator, I::IniFiles, &C::IniFiles},
      {kMenuSeparator, I::Load, &C::LoadPlugin},
      {kMenuSeparator, I::Unload, &C::UnloadPlugin},
  }};
  return kTable;
}

void ConsoleCommands::Run(ConsoleMenuId item) {
  for (const Command& c : Table()) {
    if (c.item == item && item != kMenuSeparator) {
      (this->*c.run)(std::string());
      return;
    }
  }
}

void ConsoleCommands::RunInternalCommand(InternalCommand command, const std::string& parameters) {
  // The dispatcher plays the internal-command sound after this.
  for (const Command& c : Table()) {
    if (c.typed == command) {
      (this->*c.run)(parameters);
      return;
    }
  }
}

void ConsoleCommands::HandOverArgumentLine(const std::string& line, bool now) {
  const ArgumentLine a = ClassifyArgumentLine(line);
  if (a.kind == ArgumentLine::Add) {
    view_.OpenSettingsDialog(SettingsPage::EditConfig, editorStart_.Kept(), a.text);
    return;
  }
  if (a.kind != ArgumentLine::Dispatch) return;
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
  if (ReloadWaitsForCheck(true)) return;
  ReadDataFiles();
  view_.ApplySettings();
  // A shown hint was composed from the lists as they were before.
  view_.RefreshHint();
}

void ConsoleCommands::ReloadAliases() {
  if (ReloadWaitsForCheck(false)) return;
  core_.aliases.Load(core_.platform, core_.aliasPath);
  core_.settings.SystemAliases.RebuildOnFirstUse(core_.platform, RebuildSystemAliases);
  // The lines completion narrows from may have been replaced.
  typing_.SourcesChanged();
}

bool ConsoleCommands::ReloadWaitsForCheck(bool everything) {
  if (!core_.deadAliasCheck.Running()) return false;
  rereadWaits_ = rereadWaits_ || everything;
  if (!reloadWaits_) {
    reloadWaits_ = true;
    core_.deadAliasCheck.Defer([this] {
      const bool all = rereadWaits_;
      reloadWaits_ = rereadWaits_ = false;
      if (all) {
        Reread();
      } else {
        ReloadAliases();
      }
    });
  }
  return true;
}

bool ConsoleCommands::CloseAfterDeadAliasCheck() {
  if (!core_.deadAliasCheck.Running()) return false;
  core_.deadAliasCheck.Cancel();
  if (!closeWaits_) {
    closeWaits_ = true;
    core_.deadAliasCheck.Defer([this] {
      closeWaits_ = false;
      view_.Close();
    });
  }
  return true;
}

void ConsoleCommands::CheckDeadAliasesAtStart(DeadAliasUi& ui) {
  GetBackDeadAliases(core_, paths_.deadAliases);
  CheckDeadAliases(core_, plugins_, paths_.deadAliases, ui);
  // Completion narrows from the lines as they were.
  typing_.SourcesChanged();
}

void ConsoleCommands::OnShown() {
  TSettings& s = core_.settings;
  if (s.Config.RereadHotKey) ReloadAliases();
  if (s.Type.EnableET && s.Type.EasyType == 0) {
    s.Type.EasyType = 1;
    view_.ApplyColors();
  }
  core_.history.ResetCursor();
  core_.flags.shiftMode = false;
}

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

void ConsoleCommands::NewAlias(const std::string&) {
  const std::string line = view_.Line().text;
  // The alias editor reads this text as "no path: a blank alias".
  HandOverArgumentLine("--add=" + (line.empty() ? std::string(kBlankAddText) : line));
}

void ConsoleCommands::DeleteString(const std::string&) {
  const std::string text(TrimLine(view_.Line().text));
  if (text.empty()) return;
  if (core_.deadAliasCheck.Running()) {
    // The check walks the list by position: the removal waits for its end.
    const bool named = std::any_of(
        core_.aliases.lines.begin(), core_.aliases.lines.end(),
        [&](std::string_view line) { return ReadFieldView(AliasField::alias, line) == text; });
    core_.deadAliasCheck.Defer([this, text] {
      core_.aliases.RemoveAliases(core_.platform, core_.settings, core_.aliasPath, text);
    });
    if (named) view_.SetLine("", 0, 0);
  } else {
    const std::size_t before = core_.aliases.lines.size();
    core_.aliases.RemoveAliases(core_.platform, core_.settings, core_.aliasPath, text);
    if (core_.aliases.lines.size() != before) view_.SetLine("", 0, 0);
  }
  if (auto next = core_.history.RemoveEntries(core_.platform, core_.historyPath, text)) {
    view_.SetLine(*next, next->size(), 0);
  }
}

void ConsoleCommands::OpenAliasFolder(const std::string&) {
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

void ConsoleCommands::ToggleEasyType(const std::string&) {
  core_.settings.Type.EasyType = ToggledEasyTypeMode(core_.settings.Type.EasyType);
  view_.ApplyColors();
}

void ConsoleCommands::Settings(const std::string&) {
  view_.OpenSettingsDialog(SettingsPage::First, 0, {});
}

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
