// A media control driver that stands in for the CD audio driver in tests: it has no drive and
// writes down the commands it receives, one line each, to the file named by PELLAMIX_FAKE_CD_LOG.
// An open of the element "Q:" fails, as for a letter without a drive.
#include <windows.h>
// windows.h leaves the media headers out under WIN32_LEAN_AND_MEAN.
#include <mmsystem.h>
//
#include <mmddk.h>

#include <string>

namespace {

void Log(const std::string& line) {
  char path[MAX_PATH];
  const DWORD length = GetEnvironmentVariableA("PELLAMIX_FAKE_CD_LOG", path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return;
  HANDLE file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  const std::string text = line + "\n";
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
}

std::string Narrow(const wchar_t* text) {
  std::string out;
  for (; text != nullptr && *text != L'\0'; ++text) out += static_cast<char>(*text);
  return out;
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK
    DriverProc(DWORD_PTR id, HDRVR driver, UINT message, LPARAM flags, LPARAM parameters) {
  switch (message) {
    case DRV_LOAD:
    case DRV_ENABLE:
    case DRV_DISABLE:
    case DRV_FREE:
    case DRV_CLOSE:
      return 1;
    case DRV_OPEN:
      if (parameters != 0) {
        auto* open = reinterpret_cast<MCI_OPEN_DRIVER_PARMS*>(parameters);
        open->wType = MCI_DEVTYPE_CD_AUDIO;
        open->wCustomCommandTable = MCI_NO_COMMAND_TABLE;
      }
      return 1;
    case MCI_OPEN_DRIVER: {
      const auto* open = reinterpret_cast<const MCI_OPEN_PARMSW*>(parameters);
      const std::string element =
          (flags & MCI_OPEN_ELEMENT) && open != nullptr ? Narrow(open->lpstrElementName) : "-";
      Log("open " + element);
      return element == "Q:" ? MCIERR_DEVICE_NOT_READY : 0;
    }
    case MCI_SET:
      Log(flags & MCI_SET_DOOR_OPEN     ? "set door open"
          : flags & MCI_SET_DOOR_CLOSED ? "set door closed"
                                        : "set other");
      return 0;
    case MCI_CLOSE_DRIVER:
      Log("close");
      return 0;
    default:
      return DefDriverProc(id, driver, message, flags, parameters);
  }
}
