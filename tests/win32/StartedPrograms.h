// How many programs a process has started, counted by the system as they are created: the
// process goes into a job object, which every process it starts joins. A count taken after a
// call returns is final for that call, so "nothing started" needs no waiting.
#pragma once

#include <windows.h>

#include <cstddef>

namespace kvx::test {

class StartedPrograms {
 public:
  // Counts from now on what `process` starts; a suspended process is counted from its start.
  explicit StartedPrograms(HANDLE process);
  ~StartedPrograms();
  StartedPrograms(const StartedPrograms&) = delete;
  StartedPrograms& operator=(const StartedPrograms&) = delete;

  // The programs started so far, the process itself and Wine's own system programs not included.
  std::size_t Count() const;

  // The test program's own count: a process joins one job only, so there is one for the run.
  static StartedPrograms& OfThisProcess();

 private:
  HANDLE job_ = nullptr;
  std::size_t before_ = 0;
};

}  // namespace kvx::test
