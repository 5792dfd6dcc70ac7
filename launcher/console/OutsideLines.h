// Lines that reach the console from outside (the command line, a second start, other programs)
// never run inside another line's dispatch: they wait until it has ended, then run one at a
// time, in the order they came.
#pragma once

#include <deque>
#include <functional>
#include <string>

namespace kvx {

enum class LineOrigin { Typed, CommandLine, Message };

class OutsideLines {
 public:
  using Run = std::function<void(const std::string& line, LineOrigin origin)>;
  // `run` dispatches one line. `wake` asks for a later call of Drain, once the caller's own
  // message handling has returned (the window posts itself a message). `ended` is told when the
  // last of the lines that ran in a row has ended and none waits: what they leave to do once
  // (the history's write) is done then.
  OutsideLines(Run run, std::function<void()> wake, std::function<void()> ended = {});

  // Runs a line now: a typed line, or the start-up's. While it runs, lines from outside wait.
  void RunNow(const std::string& line, LineOrigin origin);
  // A line from outside: it waits for the running line, if any, and a drain.
  void Queue(std::string line, LineOrigin origin);
  // Runs the waiting lines, unless a line is running now.
  void Drain();

  bool Running() const { return depth_ > 0; }
  std::size_t Waiting() const { return waiting_.size(); }

 private:
  struct Line {
    std::string text;
    LineOrigin origin;
  };

  Run run_;
  std::function<void()> wake_;
  std::function<void()> ended_;
  std::deque<Line> waiting_;
  int depth_ = 0;
};

}  // namespace kvx
