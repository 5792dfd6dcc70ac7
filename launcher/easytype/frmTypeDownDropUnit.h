// The EasyType dropdown list: the candidates for the console's line, or the history when the
// line is empty, under or above the console; picking one puts it into the line.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "easytype/DropDownModel.h"
#include "platform/win32/OwnedHandles.h"
#include "platform/win32/SolidBrush.h"
#include "platform/win32/Win32Window.h"

namespace kvx {

class TSettings;
class CandidateList;
class TfrmHint;
class TypingModel;

class TfrmTypeDropDown final : public Win32Window {
 public:
  // `runConsoleLine` does what Enter in the console does with the console's line.
  TfrmTypeDropDown(TypingModel& typing, const TSettings& settings, TfrmHint& hint,
                   std::function<void()> runConsoleLine);
  ~TfrmTypeDropDown();

  // Lists the candidates for the line and the caret against the console and takes the focus;
  // with nothing to list, the window goes instead.
  void FillAndShow(const std::string& line, std::size_t caret, HWND console, HWND edit);
  // Lists, while the user types `typed`, what it matches other than by its start, without taking
  // the focus: the console hands it Down, Up and Esc (StepSuggestion, DismissSuggestions).
  void Suggest(const CandidateList& items, const std::string& typed, HWND console, HWND edit);
  // Whether such a list is shown now.
  bool Suggesting() const;
  // Down (+1) or Up (-1): the selection moves and its line goes into the console.
  void StepSuggestion(int step);
  // Esc: the list goes and the typed text comes back into the line.
  void DismissSuggestions();
  // Hides a list that opened by itself; one the user opened stays.
  void CloseSuggestions();
  // Hides the list; the window stays for the next time.
  void Close();
  // Colours, font, frame and see-through from the settings, for a window that exists.
  void ApplySettings();

 private:
  bool Create(HWND owner);
  // Counts, colours and place for the model's items.
  void ShowItems();
  void ApplyLook();
  void Layout();
  void Apply(const DropDownReaction& reaction);
  std::string ConsoleLine() const;
  // The selected line, or the count of lines when none is selected.
  std::size_t SelectedItem() const;
  // Line i as the user sees it, empty when there is none.
  std::wstring ItemText(std::size_t index) const;
  void DrawItem(const DRAWITEMSTRUCT& item) const;
  // The answer to WM_CHARTOITEM: the line to select, or -2 when none begins with the letter.
  LRESULT NextItemStartingWith(wchar_t ch, LRESULT current) const;
  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;
  void OnDestroyed() override { lstDropDown_ = nullptr; }
  LRESULT OnListMessage(HWND list, UINT msg, WPARAM wp, LPARAM lp);

  TypingModel& typing_;
  const TSettings& settings_;
  TfrmHint& hint_;
  std::function<void()> runConsoleLine_;
  DropDownModel model_;
  HWND console_ = nullptr;  // the console and its input field, as of the last fill
  HWND edit_ = nullptr;
  HWND lstDropDown_ = nullptr;
  SolidBrush backBrush_;
  SolidBrush borderBrush_;
  OwnedFont font_;
};

}  // namespace kvx
