// A control made from its table row: one way to build the settings dialog's pages and the alias
// editor's page alike.
#pragma once

#include <windows.h>

#include "settings/SettingsPages.h"

namespace kvx {

// The row's window at `r` (pixels), hidden, with the font; `firstRadio` starts a radio group. A
// numeric box is only its edit: the arrows joined to it are the caller's.
HWND CreateTableControl(HWND parent, const ControlSpec& spec, const RECT& r, int id, HFONT font,
                        bool firstRadio);

}  // namespace kvx
