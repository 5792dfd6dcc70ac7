// Resource ids of the built-in tray pictures (tools/make-tray-icons.py draws them): one for
// Windows XP, whose tray draws hard-edged pictures best, and one for every other system.
#pragma once

#define KVX_ICON_TRAY 1
#define KVX_ICON_TRAY_XP 2
