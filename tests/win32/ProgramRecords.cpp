#include "win32/ProgramRecords.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "settings/IniFile.h"

namespace kvx::test {

std::vector<ProgramRecord> TakeProgramRecords(const std::string& folder, std::size_t count,
                                              unsigned timeoutMs) {
  constexpr unsigned kPollMs = 50;
  std::vector<ProgramRecord> records;
  for (unsigned waited = 0;; waited += kPollMs) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "\\*.rec").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
      do names.push_back(data.cFileName);
      while (FindNextFileA(find, &data));
      FindClose(find);
    }
    if (names.size() >= count) {
      for (const std::string& name : names) {
        const std::string path = folder + "\\" + name;
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        in.close();
        ProgramRecord record;
        for (const std::string& line : SplitLines(text.str())) {
          const std::size_t eq = line.find('=');
          record[line.substr(0, eq)] = line.substr(eq + 1);
        }
        DeleteFileA(path.c_str());
        records.push_back(std::move(record));
      }
      return records;
    }
    if (waited >= timeoutMs) break;
    Sleep(kPollMs);
  }
  ADD_FAILURE() << "only some of " << count << " programs started";
  return records;
}

}  // namespace kvx::test
