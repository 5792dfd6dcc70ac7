// Pellamix.dll: small desktop scripts for a host program. A host calls GetScriptsList, splits
// the text at "|" and calls a script by its exported name with one ANSI text argument (or null).
#pragma once

#ifdef _WIN32
#define PELLAMIX_CALL __stdcall
#else
#define PELLAMIX_CALL
#endif

extern "C" {

using PellamixListFunction = const char*(PELLAMIX_CALL*)();
using PellamixScriptFunction = void(PELLAMIX_CALL*)(const char* argument);

// The script names in a fixed order, separated by "|"; the text lives as long as the library.
const char* PELLAMIX_CALL GetScriptsList() noexcept;
// Saves the screen as a BMP file under the argument's name with ".bmp" as its extension, or
// under C:\ with a name from the local date and time.
void PELLAMIX_CALL SnapShot(const char* fileName) noexcept;
// "width,height,frequency": changes the display mode of the screen for this session.
void PELLAMIX_CALL ChangeDisplayResolution(const char* mode) noexcept;
// Sets both channels of the first wave output device to a percentage.
void PELLAMIX_CALL SetVolumeLevel(const char* percent) noexcept;
void PELLAMIX_CALL MinimizeAllWindows(const char* ignored) noexcept;
// The foreground window, or its owner when it has one.
void PELLAMIX_CALL MinimizeWindow(const char* ignored) noexcept;
void PELLAMIX_CALL MaximizeWindow(const char* ignored) noexcept;
// The argument is the bare drive letter.
void PELLAMIX_CALL EjectCDTray(const char* driveLetter) noexcept;
void PELLAMIX_CALL CloseCDTray(const char* driveLetter) noexcept;
void PELLAMIX_CALL RunScreenSaver(const char* ignored) noexcept;

}  // extern "C"

// Turns an address found by GetProcAddress into the type of the export it names.
template <typename Function, typename Address>
Function PellamixFunction(Address address) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
}
