#include "core/UseCounts.h"

#include <gtest/gtest.h>

#include <string>

#include "core/History.h"
#include "support/CoreFixture.h"

namespace kvx {
namespace {

class UseCountsTest : public ::testing::Test, public test::CoreFixture {
 protected:
  UseCounts& use = core.useCounts;
  const std::string& path = core.useCountPath;
  void Record(std::string_view typed, std::string_view line) {
    use.Record(platform, typed, line, platform.now);
  }
  std::string File() const {
    const std::string* f = platform.File(path);
    return f ? *f : std::string("<none>");
  }
  LineUse Of(UseCounts& counts, std::string_view typed, std::string_view line) {
    return counts.RankingFor(platform, typed, platform.now).Of(line);
  }
};

TEST_F(UseCountsTest, CountsOutliveARestartThroughTheirFile) {
  // Nothing counted yet: no file is made.
  EXPECT_TRUE(use.Load(platform, path));
  EXPECT_TRUE(use.Save(platform, path));
  EXPECT_EQ(File(), "<none>");

  Record("No", "notepad");
  Record("no", "notepad ");  // the line as run, blanks around it no part of it
  platform.now += UseCounts::kHalfLife;
  Record("zct", "Zeta\tCommon\r\nTool");  // tabs and line breaks would split the file's fields
  Record("", "calc");
  Record("CALC", "calc");  // the whole line typed: counted overall only
  ASSERT_TRUE(use.Save(platform, path));
  const std::string t0 = std::to_string(platform.now - UseCounts::kHalfLife);
  const std::string t1 = std::to_string(platform.now);
  EXPECT_EQ(File(), "2000\t" + t0 + "\t\tnotepad\r\n2000\t" + t0 + "\tno\tnotepad\r\n" + "1000\t" +
                        t1 + "\t\tZeta Common  Tool\r\n1000\t" + t1 +
                        "\tzct\tZeta Common  Tool\r\n" + "2000\t" + t1 + "\t\tcalc\r\n");

  // What another start reads: the uses fade by half in a half-life.
  UseCounts again;
  ASSERT_TRUE(again.Load(platform, path));
  EXPECT_EQ(Of(again, "NO", "notepad"), (LineUse{1.0, 1.0}));
  EXPECT_EQ(Of(again, "x", "notepad "), (LineUse{0, 1.0}));  // a blank after a name is no part
  EXPECT_EQ(Of(again, "", "calc"), (LineUse{0, 2.0}));
  EXPECT_EQ(Of(again, "calc", "Calc"), LineUse{});
}

TEST_F(UseCountsTest, AnotherProgramsEditIsKept) {
  Record("a", "alpha");
  ASSERT_TRUE(use.Save(platform, path));
  // Another program (a second Korvex, the user's editor) writes a count of its own.
  platform.PutFile(path, *platform.File(path) + "5000\t" + std::to_string(platform.now) +
                             "\t\tbeta\r\njunk that is no count\r\n");
  Record("a", "alpha");
  ASSERT_TRUE(use.Save(platform, path));
  EXPECT_EQ(Of(use, "a", "alpha"), (LineUse{2.0, 2.0}));
  EXPECT_EQ(Of(use, "a", "beta"), (LineUse{0, 5.0}));
  EXPECT_NE(File().find("junk that is no count\r\n"), std::string::npos);
}

TEST_F(UseCountsTest, TheFileIsCappedAndTheWeakestGo) {
  Record("", "often");
  Record("", "often");
  for (std::size_t i = 0; i < UseCounts::kMaxCounts; ++i) {
    platform.now += 60;
    Record("", "line " + std::to_string(i));
  }
  ASSERT_TRUE(use.Save(platform, path));
  EXPECT_EQ(use.entries.size(), UseCounts::kMaxCounts);
  // The oldest single use went; the line used twice, though older still, stayed.
  EXPECT_GT(Of(use, "", "often").overall, 1.0);
  EXPECT_EQ(Of(use, "", "line 0").overall, 0);
  EXPECT_GT(Of(use, "", "line 1").overall, 0);
}

TEST_F(UseCountsTest, ClearHistoryClearsTheCountsToo) {
  core.history.entries = {"notepad"};
  Record("no", "notepad");
  ASSERT_TRUE(use.Save(platform, path));
  ClearHistory(core);
  EXPECT_TRUE(core.history.entries.empty());
  EXPECT_EQ(File(), "");
  EXPECT_TRUE(use.RankingFor(platform, "no", platform.now).empty());
  UseCounts again;
  ASSERT_TRUE(again.Load(platform, path));
  EXPECT_TRUE(again.entries.empty());
}

}  // namespace
}  // namespace kvx
