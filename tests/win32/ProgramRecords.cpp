/*
 * Polls a folder of record files, parses each into a map and hands the maps to tests. The two
 * functions that wait for a count share one polling loop and differ in whether they delete the
 * files afterwards; the search by text polls on its own and deletes just the record it matches.
 * Nothing is remembered between calls, so a record left in place is found again by the next one.
 */
#include "win32/ProgramRecords.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <utility>

#include "base/TextLines.h"

namespace kvx::test {
namespace {

// The records in `folder` that can be read whole, with their file paths. Wine's rename keeps the
// new name open for a moment, so a record may be listed before it can be opened: such a record is
// left for the next look.
std::vector<std::pair<std::string, ProgramRecord>> ReadableRecords(const std::string& folder) {
  std::vector<std::pair<std::string, ProgramRecord>> found;
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA((folder + "\\*.rec").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return found;
  do {
    const std::string path = folder + "\\" + data.cFileName;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    ProgramRecord record;
    for (const std::string& line : SplitLines(text.str())) {
      // Splits at the first '=', so "cmd=x a=b" gives key "cmd" and value "x a=b"; a line without
      // one is dropped.
      const std::size_t eq = line.find('=');
      if (eq != std::string::npos) record[line.substr(0, eq)] = line.substr(eq + 1);
    }
    // A file that failed to open yields no lines and hence no argc, which keeps it out.
    if (record.count("argc")) found.emplace_back(path, std::move(record));
  } while (FindNextFileA(find, &data));
  FindClose(find);
  return found;
}

std::vector<std::pair<std::string, ProgramRecord>> WaitForRecords(const std::string& folder,
                                                                  std::size_t count,
                                                                  unsigned timeoutMs) {
  constexpr unsigned kPollMs = 50;
  for (unsigned waited = 0;; waited += kPollMs) {
    auto found = ReadableRecords(folder);
    // The folder is read before the time is checked, so a timeout of 0 still looks once, and 120
    // ends after 150 ms of sleep.
    if (found.size() >= count || waited >= timeoutMs) {
      if (found.size() < count) {
        ADD_FAILURE() << "only " << found.size() << " of " << count << " programs started";
      }
      return found;
    }
    Sleep(kPollMs);
  }
}

}  // namespace

std::vector<ProgramRecord> WaitForProgramRecords(const std::string& folder, std::size_t count,
                                                 unsigned timeoutMs) {
  std::vector<ProgramRecord> records;
  for (auto& [path, record] : WaitForRecords(folder, count, timeoutMs)) {
    records.push_back(std::move(record));
  }
  return records;
}

std::vector<ProgramRecord> TakeProgramRecords(const std::string& folder, std::size_t count,
                                              unsigned timeoutMs) {
  std::vector<ProgramRecord> records;
  for (auto& [path, record] : WaitForRecords(folder, count, timeoutMs)) {
    // Every record found goes, even when there are more or fewer than `count`.
    DeleteFileA(path.c_str());
    records.push_back(std::move(record));
  }
  return records;
}

bool TakeProgramRecordWith(const std::string& folder, const std::string& text, unsigned timeoutMs) {
  constexpr unsigned kPollMs = 50;
  for (unsigned waited = 0; waited <= timeoutMs; waited += kPollMs) {
    for (auto& [path, record] : ReadableRecords(folder)) {
      if (record["cmd"].find(text) != std::string::npos) {
        DeleteFileA(path.c_str());
        return true;
      }
    }
    Sleep(kPollMs);
  }
  return false;
}

}  // namespace kvx::test
