#include "win32/StartedPrograms.h"

#include <gtest/gtest.h>

#include <string.h>

namespace kvx::test {
namespace {

std::size_t TotalProcesses(HANDLE job) {
  JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info{};
  if (!QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &info, sizeof(info),
                                 nullptr)) {
    ADD_FAILURE() << "the job cannot be asked: " << GetLastError();
    return 0;
  }
  return info.TotalProcesses;
}

// Wine starts its own system programs (the desktop's explorer, services, rpcss) from whichever
// process first needs them, so they join that process's job; they stay running, and they come
// from the system folder, where no program a test starts lies.
std::size_t SystemProgramsRunningIn(HANDLE job) {
  struct {
    JOBOBJECT_BASIC_PROCESS_ID_LIST list;
    ULONG_PTR more[255];
  } ids{};
  if (!QueryInformationJobObject(job, JobObjectBasicProcessIdList, &ids, sizeof(ids), nullptr)) {
    return 0;
  }
  char system[MAX_PATH];
  const UINT systemLength = GetWindowsDirectoryA(system, MAX_PATH);
  std::size_t count = 0;
  for (DWORD i = 0; i < ids.list.NumberOfProcessIdsInList; ++i) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE,
                                 static_cast<DWORD>(ids.list.ProcessIdList[i]));
    if (!process) continue;
    char image[MAX_PATH * 2];
    DWORD length = sizeof(image);
    if (QueryFullProcessImageNameA(process, 0, image, &length) && systemLength > 0 &&
        length > systemLength && _strnicmp(image, system, systemLength) == 0 &&
        image[systemLength] == '\\') {
      ++count;
    }
    CloseHandle(process);
  }
  return count;
}

}  // namespace

StartedPrograms::StartedPrograms(HANDLE process) : job_(CreateJobObjectA(nullptr, nullptr)) {
  EXPECT_NE(job_, nullptr);
  EXPECT_TRUE(AssignProcessToJobObject(job_, process)) << GetLastError();
  before_ = TotalProcesses(job_);
}

StartedPrograms::~StartedPrograms() {
  // Closing the job neither ends nor releases its processes.
  if (job_) CloseHandle(job_);
}

std::size_t StartedPrograms::Count() const {
  return TotalProcesses(job_) - before_ - SystemProgramsRunningIn(job_);
}

StartedPrograms& StartedPrograms::OfThisProcess() {
  static StartedPrograms own(GetCurrentProcess());
  return own;
}

}  // namespace kvx::test
