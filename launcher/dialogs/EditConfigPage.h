// The "Edit Config" page of the settings dialog (page 16, group box `fraEditor`): the alias
// editor. The dialog owns the page area and its group box; everything inside belongs to an
// implementation of this interface, which the dialog drives at fixed moments:
//
//   Create       once, right after the dialog's own controls exist: make the page's controls as
//                children of `dialog`, inside `area` (dialog units of `font`, as the dialog's
//                other pages are laid out), hidden, with the font. Their ids lie in
//                [kEditConfigFirstId, kEditConfigLastId]; they take the focus in reading order.
//   ApplyTexts   whenever the dialog's texts are applied (on creation and after OK/Apply):
//                captions, tooltips and the lists of texts, from the language lines.
//   Show         when the page is shown or hidden (never shown while a dead alias check runs).
//   Fill         Show the settings: the working copy of the alias lines from the live list.
//                Not called while a dead alias check runs.
//   Store        Store the settings: the working copy replaces the live list (OK, Apply, and the
//                two dead alias buttons). Not called while a dead alias check runs. False when
//                the copy could not be stored: the live list is then as it was.
//   Edited       the user changed the working copy since the last Fill.
//   SetPendingAdd  a path to make an alias of ("!@#$%^&*()" for a blank alias), from the
//                entry points; arriving while the dialog is shown it waits for the next Add.
//   Open         after the dialog was shown: select the alias at `position` (past the end: the
//                first), then make the alias of a pending add text. Not called while a dead
//                alias check runs (the text then waits). The page takes the focus only while it
//                is the page shown: no key may reach a control the user cannot see.
//   Reselect     after Apply: select the alias at `position` again; a pending text waits.
//   Position     the selected alias, remembered by Apply and given back to Reselect.
//   OnCommand    WM_COMMAND from a control with an id of the page; true when handled.
//   OnNotify     WM_NOTIFY from a control with an id of the page; true when handled.
//   OnDrawItem   WM_DRAWITEM for a control with an id of the page; true when drawn.
//   OwnsEscape   Esc belongs to the page (its quick search is open): the dialog does not cancel.
//   OwnsEnter    Enter belongs to the page (its plug-in strings tree is open): no OK.
//   SetPluginStrings  whether the loaded plug-ins offer fixed strings (the "&P" button's state).
//
// No exception may leave any of these calls.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

#include "base/LineList.h"
#include "platform/win32/Widgets.h"
#include "settings/SettingsPages.h"

namespace kvx {

struct TSettingsLanguage;

inline constexpr int kEditConfigFirstId = 5000;
inline constexpr int kEditConfigLastId = 5999;

class EditConfigPage {
 public:
  virtual ~EditConfigPage() = default;

  virtual void Create(HWND dialog, const widgets::DialogFont& font, const Place& area) = 0;
  virtual void ApplyTexts(const TSettingsLanguage& language) = 0;
  virtual void Show(bool visible) = 0;
  virtual void Fill(const LineList& aliasLines) = 0;
  virtual bool Store(LineList& aliasLines) = 0;
  virtual bool Edited() const = 0;
  virtual void SetPendingAdd(std::string text) = 0;
  virtual void Open(std::size_t position) = 0;
  virtual void Reselect(std::size_t position) = 0;
  virtual std::size_t Position() const = 0;
  virtual bool OnCommand(int id, int code, HWND control) = 0;
  virtual bool OnNotify(const NMHDR& header, LRESULT& result) = 0;
  virtual bool OnDrawItem(const DRAWITEMSTRUCT& item) = 0;
  virtual bool OwnsEscape() const = 0;
  virtual bool OwnsEnter() const = 0;
  virtual void SetPluginStrings(bool available) = 0;
};

}  // namespace kvx
