#include "console/OutsideLines.h"

#include <utility>

namespace kvx {

OutsideLines::OutsideLines(Run run, std::function<void()> wake, std::function<void()> ended)
    : run_(std::move(run)), wake_(std::move(wake)), ended_(std::move(ended)) {}

void OutsideLines::RunNow(const std::string& line, LineOrigin origin) {
  // The depth comes down on every way out, a throw included; lines that came meanwhile had
  // their drain delivered while this one ran (a message box's loop does that), so they ask again.
  struct DepthScope {
    OutsideLines& lines;
    ~DepthScope() {
      if (--lines.depth_ != 0) return;
      if (!lines.waiting_.empty()) {
        lines.wake_();
      } else if (lines.ended_) {
        lines.ended_();
      }
    }
  } scope{*this};
  ++depth_;
  run_(line, origin);
}

void OutsideLines::Queue(std::string line, LineOrigin origin) {
  waiting_.push_back({std::move(line), origin});
  wake_();
}

void OutsideLines::Drain() {
  while (depth_ == 0 && !waiting_.empty()) {
    Line next = std::move(waiting_.front());
    waiting_.pop_front();
    RunNow(next.text, next.origin);
  }
}

}  // namespace kvx
