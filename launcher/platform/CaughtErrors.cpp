#include "platform/CaughtErrors.h"

#include <exception>
#include <set>
#include <utility>
#include <vector>

namespace kvx {
namespace {

// The program's own thread alone reports.
struct Reports {
  CaughtSink sink;
  std::set<std::string, std::less<>> places;
  std::vector<std::string> waiting;
};

Reports& State() {
  static Reports reports;
  return reports;
}

}  // namespace

void SetCaughtSink(CaughtSink sink) {
  Reports& r = State();
  r.sink = std::move(sink);
  if (!r.sink) return;
  for (const std::string& text : std::exchange(r.waiting, {})) r.sink(text);
}

std::string CaughtText(std::string_view what) {
  std::string reason = "an unknown error";
  if (const std::exception_ptr caught = std::current_exception()) {
    try {
      std::rethrow_exception(caught);
    } catch (const std::exception& e) {
      reason = e.what();
    } catch (...) {
    }
  }
  return "Korvex could not finish " + std::string(what) + " (" + reason + ").";
}

void ReportCaught(std::string_view what) noexcept {
  try {
    Reports& r = State();
    if (!r.places.emplace(what).second) return;
    std::string text = CaughtText(what);
    if (r.sink) {
      r.sink(text);
    } else {
      r.waiting.push_back(std::move(text));
    }
  } catch (...) {
    // Out of memory while reporting: nothing is left to tell it with.
  }
}

}  // namespace kvx
