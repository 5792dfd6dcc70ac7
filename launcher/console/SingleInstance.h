// One launcher at a time: the named semaphore, and how a second start finds the running console
// and hands it its arguments.
#pragma once

#include <windows.h>

#include <string>

namespace kvx {

inline constexpr wchar_t kConsoleClass[] = L"TfrmKVXConsole";
inline constexpr wchar_t kOpenMessageName[] = L"WM_SendFileNameToOpen";

// Creates the semaphore "KorvexSemaphore" (kept for the process's life); true when another
// instance already holds it.
bool AnotherInstanceRuns();

// The running instance's console: a top-level window of our class whose process runs the same
// program file, skipping every window of this process.
HWND FindRunningConsole();

// Sends the line by WM_COPYDATA in UTF-16 with the forwarded-line tag (kForwardedUnicodeLineTag),
// after granting the running instance the right to take the foreground; true when it was
// delivered.
bool ForwardLine(HWND console, const std::string& line);

}  // namespace kvx
