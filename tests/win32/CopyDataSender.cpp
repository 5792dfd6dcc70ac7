// Sends the bytes of a file to a window as one WM_COPYDATA message, as another program would. The
// end-to-end tests start the one built for the other bitness, so that the message crosses between
// a 64-bit and a 32-bit program.
//   korvex_copydata_sender WINDOW FILE      (WINDOW: the window's handle as a decimal number)
// Exits 0 when the window took the message, 1 when it did not, 2 when the file cannot be read or
// the arguments are wrong.
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const auto window =
      reinterpret_cast<HWND>(static_cast<std::uintptr_t>(std::strtoull(argv[1], nullptr, 10)));
  HANDLE file =
      CreateFileA(argv[2], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 2;
  std::string bytes(GetFileSize(file, nullptr), '\0');
  DWORD read = 0;
  const bool whole =
      ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) &&
      read == bytes.size();
  CloseHandle(file);
  if (!whole) return 2;
  COPYDATASTRUCT data{};
  data.cbData = static_cast<DWORD>(bytes.size());
  data.lpData = bytes.data();
  DWORD_PTR result = 0;
  return SendMessageTimeoutA(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                             SMTO_ABORTIFHUNG, 10000, &result)
             ? 0
             : 1;
}
