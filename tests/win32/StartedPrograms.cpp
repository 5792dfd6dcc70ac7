#include "win32/StartedPrograms.h"

#include <gtest/gtest.h>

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
  return TotalProcesses(job_) - before_;
}

StartedPrograms& StartedPrograms::OfThisProcess() {
  static StartedPrograms own(GetCurrentProcess());
  return own;
}

}  // namespace kvx::test
