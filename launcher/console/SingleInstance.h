// One launcher at a time: the named semaphore, and how a second start finds the running console
// and hands it its arguments.
#pragma once

#include <windows.h>

#include <string>

namespace kvx {

inline constexpr char kConsoleClass[] = "TfrmKVXConsole";
inline constexpr char kOpenMessageName[] = "WM_SendFileNameToOpen";
// WM_COPYDATA's dwData for a line forwarded by a second start: the command-line origin. Any other
// value is a line sent by another program.
inline constexpr ULONG_PTR kForwardedLineTag = 0x4B565846;  // "KVXF"

// Creates the semaphore "KorvexSemaphore" (kept for the process's life); true when another
// instance already holds it.
bool AnotherInstanceRuns();

// The running instance's console: a top-level window of our class whose process runs the same
// program file, skipping every window of this process.
HWND FindRunningConsole();

// Sends the line by WM_COPYDATA with the forwarded-line tag, after granting the running instance
// the right to take the foreground; true when it was delivered.
bool ForwardLine(HWND console, const std::string& line);

}  // namespace kvx
