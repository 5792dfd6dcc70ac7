// What the console's commands ask of the console window: the window side of the command table.
// The Win32 console implements it; the command tests use a recording double.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "core/DeadAliases.h"
#include "easytype/TypingModel.h"

namespace kvx {

// Where the settings dialog opens.
enum class SettingsPage { First, EditConfig };

// What the input field does with its text and the clipboard.
enum class EditAction { Cut, Copy, Paste, SelectAll };

class ConsoleView {
 public:
  virtual ~ConsoleView() = default;

  virtual void ShowConsole() = 0;
  virtual void HideConsole() = 0;
  // The input field's text, caret and selection.
  virtual LineState Line() = 0;
  virtual void SetLine(const std::string& text, std::size_t caret, std::size_t selLength) = 0;
  virtual void Edit(EditAction action) = 0;
  virtual void HideHint() = 0;
  // The hint composed again, for lists that were read again.
  virtual void RefreshHint() = 0;
  // Creates the about box on first use, shows it and hides the console.
  virtual void ShowAbout() = 0;
  // The settings dialog: where it opens, where its alias editor starts, the text the editor
  // makes a new alias of; the console makes way for it.
  virtual void OpenSettingsDialog(SettingsPage page, std::size_t aliasPosition,
                                  const std::string& addText) = 0;
  // Everything the settings say about the windows, applied anew.
  virtual void ApplySettings() = 0;
  // The console's colours from the colour set in use.
  virtual void ApplyColors() = 0;
  // A plain message box with an OK button.
  virtual void ShowInfo(const std::string& text) = 0;
  // Closes the console once the current message has been handled; the shutdown follows.
  virtual void Close() = 0;
  // Asks for a later OutsideLines drain, once the current message has been handled.
  virtual void WakeLines() = 0;

  // The dead alias check's window side. A step of the check is asked for by a message to the
  // console, handled once the current message has been (ConsoleCommands::StepDeadAliasCheck).
  virtual void PostCheckStep() = 0;
  // A Yes/No/Cancel box with the check's question, over the settings dialog while it shows.
  virtual DeadAliasAnswer AskDeadAliasQuestion(const std::string& question) = 0;
  // The check's progress, for the settings dialog while it exists, and a disk walk's balloon.
  virtual void ShowDeadAliasProgress(const DeadAliasProgress& progress,
                                     const std::optional<std::string>& balloon) = 0;
  // The check has ended; `fromDialog`: the settings dialog started it.
  virtual void DeadAliasCheckEnded(const DeadAliasCheckResult& result, bool fromDialog) = 0;
  // The check's question was answered and the step after it taken.
  virtual void DeadAliasQuestionAnswered() = 0;
};

}  // namespace kvx
