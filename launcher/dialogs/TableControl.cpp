/*
 * Turns one table row into a window by choosing the creating function from the row's kind, so that
 * callers can build whole pages in a loop over their tables. The caller supplies the id and the
 * pixel rectangle and gets the new window's handle back.
 */
#include "dialogs/TableControl.h"

#include "platform/win32/Widgets.h"

namespace kvx {

HWND CreateTableControl(HWND parent, const ControlSpec& spec, const RECT& r, int id, HFONT font,
                        bool firstRadio) {
  using K = ControlKind;
  using namespace widgets;
  switch (spec.kind) {
    case K::Group:
      return CreateGroupBox(parent, id, r, font);
    case K::Label:
      return CreateLabel(parent, id, r, font, true);
    case K::Value:
    case K::FontSample:
      return CreateLabel(parent, id, r, font, false);
    case K::Check:
      return CreateCheckBox(parent, id, r, font);
    case K::Radio:
      return CreateRadioButton(parent, id, r, font, firstRadio);
    case K::Edit:
    case K::Spin:
      return CreateEdit(parent, id, r, font, EditStyle::Normal);
    case K::ReadOnly:
      return CreateEdit(parent, id, r, font, EditStyle::ReadOnly);
    case K::Memo:
      return CreateEdit(parent, id, r, font, EditStyle::MultiLineReadOnly);
    case K::Arrows:
      return CreateArrows(parent, id, r, nullptr);
    case K::Combo:
      // The last argument is ten times the row's height: a row 20 pixels high passes 200.
      return CreateComboBox(parent, id, r, font, (r.bottom - r.top) * 10);
    case K::List:
      return CreateListBox(parent, id, r, font);
    case K::Button:
      // The flag is true for the row named btnOK alone.
      return CreateButton(parent, id, r, font, spec.name == "btnOK");
    case K::Swatch:
      return CreateSwatch(parent, id, r);
    case K::HotKey:
      return CreateHotKeyField(parent, id, r, font);
    case K::Progress:
      return CreateProgressBar(parent, id, r);
    case K::Tree:
      return CreateTreeView(parent, id, r, font);
  }
  // Reached only by a kind that has no case above; the caller then gets a null handle.
  return nullptr;
}

}  // namespace kvx
