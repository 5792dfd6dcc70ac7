// A program for the tests that start things for real: writes down how it was started (its own
// path, command line, arguments as Windows splits them, current folder, requested show state and
// priority class) into a file of its own in the folder named by KVX_RECORD_DIR, in UTF-8, so that
// a name in any script is written down as it was given. With "--wait" on its command line it then
// stays running until ended.
#include <windows.h>

#include <shellapi.h>

#include <cstdlib>
#include <string>

namespace {

std::string Utf8(const wchar_t* text, int length = -1) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), n, nullptr, nullptr);
  if (length < 0 && !out.empty()) out.pop_back();  // the terminator
  return out;
}

std::wstring Env(const wchar_t* name) {
  wchar_t value[MAX_PATH * 2];
  const DWORD n = GetEnvironmentVariableW(name, value, MAX_PATH * 2);
  return n > 0 && n < MAX_PATH * 2 ? std::wstring(value, n) : std::wstring();
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  const std::wstring dir = Env(L"KVX_RECORD_DIR");
  if (dir.empty()) return 2;

  wchar_t exe[MAX_PATH * 2];
  const DWORD exeLength = GetModuleFileNameW(nullptr, exe, MAX_PATH * 2);
  wchar_t cwd[MAX_PATH * 2];
  const DWORD cwdLength = GetCurrentDirectoryW(MAX_PATH * 2, cwd);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  GetStartupInfoW(&startup);
  const int show = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : -1;
  const wchar_t* wideLine = GetCommandLineW();
  const std::string commandLine = Utf8(wideLine);

  std::string record =
      "pid=" + std::to_string(GetCurrentProcessId()) + "\n" +
      "exe=" + Utf8(exe, static_cast<int>(exeLength)) + "\n" + "cmd=" + commandLine + "\n" +
      "cwd=" + Utf8(cwd, static_cast<int>(cwdLength)) + "\n" + "show=" + std::to_string(show) +
      "\n" + "priority=" + std::to_string(GetPriorityClass(GetCurrentProcess())) + "\n";
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(wideLine, &argc);
  record += "argc=" + std::to_string(argv && argc > 0 ? argc - 1 : 0) + "\n";
  for (int i = 1; argv && i < argc; ++i) {
    record += "arg" + std::to_string(i) + "=" + Utf8(argv[i]) + "\n";
  }
  if (argv) LocalFree(argv);
  // Written under a temporary name and renamed, so a reader never sees half a record.
  const std::wstring name = dir + L"\\" + std::to_wstring(GetCurrentProcessId());
  HANDLE file = CreateFileW((name + L".tmp").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 3;
  DWORD written = 0;
  WriteFile(file, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
  CloseHandle(file);
  MoveFileExW((name + L".tmp").c_str(), (name + L".rec").c_str(), MOVEFILE_REPLACE_EXISTING);

  if (commandLine.find("--wait") != std::string::npos) Sleep(120000);
  return 0;
}
