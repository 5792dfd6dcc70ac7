// A data file that exists but could not be read (locked for a moment at logon, no rights). Until
// it has been read, the program holds nothing of it, so it must not write it over; and the user
// hears of the failure once, not again on every later try.
#pragma once

#include "platform/Platform.h"

namespace kvx {

class UnreadFile {
 public:
  // Notes how a read of the file went. True when a failure is news to tell: the first one since
  // the file last read.
  bool Note(ReadStatus status) {
    const bool news = status == ReadStatus::Failed && !unread_;
    unread_ = status == ReadStatus::Failed;
    return news;
  }
  // The last read failed: read the file again before writing it.
  bool Pending() const { return unread_; }

 private:
  bool unread_ = false;
};

}  // namespace kvx
