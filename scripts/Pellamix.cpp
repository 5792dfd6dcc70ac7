#include "Pellamix.h"

#include <windows.h>
// windows.h leaves the media headers out under WIN32_LEAN_AND_MEAN.
#include <mmsystem.h>

#include <string>

#include "LocaleText.h"
#include "PellamixRules.h"
#include "ScreenPicture.h"

// The mode record handed to ChangeDisplaySettingsA is the system's declared 156-byte one.
static_assert(sizeof(DEVMODEA) == 156);

namespace pellamix {
namespace {

// No exception may reach the host through an export.
template <typename Script>
void Guarded(Script script) noexcept {
  try {
    script();
  } catch (...) {
  }
}

void ShowMessage(const char* text) {
  MessageBoxA(nullptr, text, nullptr, MB_OK | MB_SETFOREGROUND);
}

std::string DefaultPictureName() {
  // One reading of the clock for both halves, so the name cannot straddle a minute or a day.
  SYSTEMTIME now;
  GetLocalTime(&now);
  return DefaultPictureFileName(FormatLocalDate(now, kDatePicture),
                                FormatLocalTime(now, kTimePicture));
}

void SetWaveChannel(Channel channel, std::uint16_t level) {
  // Device 0 is addressed by its identifier in place of an open handle.
  const auto device = reinterpret_cast<HWAVEOUT>(static_cast<UINT_PTR>(0));
  DWORD volume = 0;
  if (waveOutGetVolume(device, &volume) != MMSYSERR_NOERROR) return;
  waveOutSetVolume(device, WithChannelLevel(volume, channel, level));
}

HWND ForegroundOrOwner() {
  HWND foreground = GetForegroundWindow();
  if (foreground == nullptr) return nullptr;
  HWND owner = GetWindow(foreground, GW_OWNER);
  return owner != nullptr ? owner : foreground;
}

// GetParent also names the owner of an owned window: such windows go down with their owner.
BOOL CALLBACK MinimizeIfShown(HWND window, LPARAM) {
  if (GetParent(window) == nullptr && !IsIconic(window) && IsWindowVisible(window)) {
    PostMessageA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  }
  return TRUE;
}

void SetCdDoor(const char* driveLetter, DWORD doorFlag) {
  const std::string element = CdElementName(driveLetter);
  MCI_OPEN_PARMSA open{};
  open.lpstrDeviceType = "CDAudio";
  open.lpstrElementName = element.c_str();
  if (mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT,
                      reinterpret_cast<DWORD_PTR>(&open)) != 0) {
    return;
  }
  MCI_SET_PARMS set{};
  mciSendCommandA(open.wDeviceID, MCI_SET, doorFlag, reinterpret_cast<DWORD_PTR>(&set));
  MCI_GENERIC_PARMS close{};
  mciSendCommandA(open.wDeviceID, MCI_CLOSE, 0, reinterpret_cast<DWORD_PTR>(&close));
}

}  // namespace
}  // namespace pellamix

using namespace pellamix;

const char* PELLAMIX_CALL GetScriptsList() noexcept {
  return kScriptsList;
}

void PELLAMIX_CALL SnapShot(const char* fileName) noexcept {
  Guarded([fileName] {
    // The window of that title is kept out of the picture; without one, the pause gives the
    // host's own windows time to go.
    if (HWND spare = FindWindowA(nullptr, "Tovi-Ka!")) {
      ShowWindow(spare, SW_HIDE);
    } else {
      Sleep(500);
    }
    const bool named = fileName != nullptr && *fileName != '\0';
    SaveScreenPicture(named ? PictureFileName(fileName) : DefaultPictureName());
  });
}

void PELLAMIX_CALL ChangeDisplayResolution(const char* mode) noexcept {
  Guarded([mode] {
    if (mode == nullptr || *mode == '\0') {
      ShowMessage(kNoDisplayModeMessage);
      return;
    }
    const DisplayMode wanted = ParseDisplayMode(mode);
    DEVMODEA request{};
    request.dmSize = sizeof(DEVMODEA);
    request.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
    request.dmPelsWidth = wanted.width;
    request.dmPelsHeight = wanted.height;
    request.dmDisplayFrequency = wanted.frequency;
    ChangeDisplaySettingsA(&request, 0);
  });
}

void PELLAMIX_CALL SetVolumeLevel(const char* percent) noexcept {
  Guarded([percent] {
    if (percent == nullptr) {
      ShowMessage(kNoVolumeMessage);
      return;
    }
    const std::optional<std::uint16_t> level = VolumeLevel(ReadNumber(percent));
    if (!level) return;
    SetWaveChannel(Channel::Left, *level);
    SetWaveChannel(Channel::Right, *level);
  });
}

void PELLAMIX_CALL MinimizeAllWindows(const char*) noexcept {
  EnumWindows(MinimizeIfShown, 0);
}

void PELLAMIX_CALL MinimizeWindow(const char*) noexcept {
  if (HWND target = ForegroundOrOwner()) ShowWindow(target, SW_MINIMIZE);
}

void PELLAMIX_CALL MaximizeWindow(const char*) noexcept {
  if (HWND target = ForegroundOrOwner()) ShowWindow(target, SW_SHOWMAXIMIZED);
}

void PELLAMIX_CALL EjectCDTray(const char* driveLetter) noexcept {
  Guarded([driveLetter] { SetCdDoor(driveLetter, MCI_SET_DOOR_OPEN); });
}

void PELLAMIX_CALL CloseCDTray(const char* driveLetter) noexcept {
  Guarded([driveLetter] { SetCdDoor(driveLetter, MCI_SET_DOOR_CLOSED); });
}

void PELLAMIX_CALL RunScreenSaver(const char*) noexcept {
  BOOL active = FALSE;
  if (SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &active, 0) && active) {
    PostMessageA(GetDesktopWindow(), WM_SYSCOMMAND, SC_SCREENSAVE, 0);
  }
}
