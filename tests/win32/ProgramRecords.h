// What the recorder program (tests/win32/recorder.cpp) wrote down about each start of it, read
// back by the tests that have something started for real.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace kvx::test {

// key=value lines: pid, exe, cmd, cwd, show, priority, argc (the number of arguments after the
// program name) and arg1, arg2 ... (as the program's runtime split them).
using ProgramRecord = std::map<std::string, std::string>;

// Waits until `count` records have appeared in `folder` (at most `timeoutMs`) and returns them all,
// left in place. Fewer than `count` is reported as a test failure.
std::vector<ProgramRecord> WaitForProgramRecords(const std::string& folder, std::size_t count,
                                                 unsigned timeoutMs);

// As WaitForProgramRecords, and removes the records it returns.
std::vector<ProgramRecord> TakeProgramRecords(const std::string& folder, std::size_t count,
                                              unsigned timeoutMs);

// Waits for the record of a program whose command line holds `text` and removes it; false when
// none came within `timeoutMs`. Other records stay.
bool TakeProgramRecordWith(const std::string& folder, const std::string& text, unsigned timeoutMs);

}  // namespace kvx::test
