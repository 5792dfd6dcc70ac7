// A program for the tests that start things for real: writes down how it was started (its own
// path, command line, arguments as the runtime splits them, current folder, requested show state
// and priority class) into a file of its own in the folder named by KVX_RECORD_DIR. With "--wait"
// on its command line it then stays running until ended.
#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

std::string Env(const char* name) {
  char value[MAX_PATH * 2];
  const DWORD n = GetEnvironmentVariableA(name, value, sizeof(value));
  return n > 0 && n < sizeof(value) ? std::string(value, n) : std::string();
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  const std::string dir = Env("KVX_RECORD_DIR");
  if (dir.empty()) return 2;

  char exe[MAX_PATH * 2];
  const DWORD exeLength = GetModuleFileNameA(nullptr, exe, sizeof(exe));
  char cwd[MAX_PATH * 2];
  const DWORD cwdLength = GetCurrentDirectoryA(sizeof(cwd), cwd);
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  GetStartupInfoA(&startup);
  const int show = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : -1;
  const std::string commandLine = GetCommandLineA();

  std::string record = "pid=" + std::to_string(GetCurrentProcessId()) + "\n" +
                       "exe=" + std::string(exe, exeLength) + "\n" + "cmd=" + commandLine + "\n" +
                       "cwd=" + std::string(cwd, cwdLength) + "\n" +
                       "show=" + std::to_string(show) + "\n" +
                       "priority=" + std::to_string(GetPriorityClass(GetCurrentProcess())) + "\n";
  record += "argc=" + std::to_string(__argc - 1) + "\n";
  for (int i = 1; i < __argc; ++i) {
    record += "arg" + std::to_string(i) + "=" + __argv[i] + "\n";
  }
  // Written under a temporary name and renamed, so a reader never sees half a record.
  const std::string name = dir + "\\" + std::to_string(GetCurrentProcessId());
  HANDLE file = CreateFileA((name + ".tmp").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 3;
  DWORD written = 0;
  WriteFile(file, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
  CloseHandle(file);
  MoveFileExA((name + ".tmp").c_str(), (name + ".rec").c_str(), MOVEFILE_REPLACE_EXISTING);

  if (commandLine.find("--wait") != std::string::npos) Sleep(120000);
  return 0;
}
