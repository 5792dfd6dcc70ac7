#include "platform/CaughtErrors.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace kvx {
namespace {

template <typename Throw>
void CatchAndReport(const char* what, Throw toss) {
  try {
    toss();
  } catch (...) {
    ReportCaught(what);
  }
}

TEST(CaughtErrors, EachPlaceIsSaidOnceAndNothingBeforeASinkIsLost) {
  std::vector<std::string> said;
  SetCaughtSink(nullptr);
  CatchAndReport("test step one", [] { throw std::runtime_error("disk full"); });
  CatchAndReport("test step one", [] { throw std::runtime_error("again"); });
  CatchAndReport("test step two", [] { throw 42; });
  EXPECT_TRUE(said.empty());
  SetCaughtSink([&](const std::string& text) { said.push_back(text); });
  CatchAndReport("test step two", [] { throw std::logic_error("twice"); });
  CatchAndReport("test step three", [] { throw std::logic_error("bad state"); });
  SetCaughtSink(nullptr);
  EXPECT_EQ(said, (std::vector<std::string>{
                      "Korvex could not finish test step one (disk full).",
                      "Korvex could not finish test step two (an unknown error).",
                      "Korvex could not finish test step three (bad state).",
                  }));
}

}  // namespace
}  // namespace kvx
