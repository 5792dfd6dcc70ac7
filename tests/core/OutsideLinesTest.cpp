#include "console/OutsideLines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace kvx {
namespace {

using ::testing::ElementsAre;

// A console in miniature: lines are run by `onRun` hooks, and a wake is a posted message that
// the message loop delivers once the current handling has returned.
struct Console {
  std::vector<std::string> ran;
  int posted = 0;
  std::function<void(const std::string&)> onRun = [](const std::string&) {};
  OutsideLines lines{[this](const std::string& line, LineOrigin) {
                       ran.push_back(line);
                       onRun(line);
                     },
                     [this] { ++posted; }};

  // The message loop: every posted drain message is handled in turn.
  void Loop() {
    while (posted > 0) {
      --posted;
      lines.Drain();
    }
  }
};

TEST(OutsideLines, WaitForTheRunningLineAndRunInOrder) {
  Console c;
  c.onRun = [&](const std::string& line) {
    if (line != "typed") return;
    // Sent while the typed line runs: they wait, even when a drain is asked for meanwhile.
    c.lines.Queue("first", LineOrigin::Message);
    c.lines.Queue("second", LineOrigin::CommandLine);
    c.lines.Drain();
    EXPECT_THAT(c.ran, ElementsAre("typed"));
  };
  c.lines.RunNow("typed", LineOrigin::Typed);
  c.Loop();
  EXPECT_THAT(c.ran, ElementsAre("typed", "first", "second"));
  EXPECT_EQ(c.lines.Waiting(), 0u);
}

TEST(OutsideLines, ALineThatArrivedDuringAModalBoxRunsWhenTheBoxCloses) {
  Console c;
  c.onRun = [&](const std::string& line) {
    if (line != "/inifiles") return;
    // The box's own message loop delivers the drain message while the line still runs.
    c.lines.Queue("sent", LineOrigin::Message);
    c.Loop();
  };
  c.lines.RunNow("/inifiles", LineOrigin::CommandLine);
  c.Loop();
  EXPECT_THAT(c.ran, ElementsAre("/inifiles", "sent"));
}

TEST(OutsideLines, ALineThatThrowsDoesNotStopTheLinesAfterIt) {
  Console c;
  c.onRun = [](const std::string& line) {
    if (line == "bad") throw std::runtime_error("no memory");
  };
  c.lines.Queue("bad", LineOrigin::Message);
  c.lines.Queue("next", LineOrigin::Message);
  // The window procedure catches what a handler throws; the next message comes all the same.
  try {
    c.Loop();
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(c.lines.Running());
  c.lines.Queue("later", LineOrigin::Message);
  c.Loop();
  EXPECT_THAT(c.ran, ElementsAre("bad", "next", "later"));
}

}  // namespace
}  // namespace kvx
