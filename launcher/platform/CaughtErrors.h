// The one place where what a catch-all caught goes: no window procedure, export or plug-in call
// lets an exception through, and none may drop one unseen either. The user is told, once for
// each place it happened, so a fault that repeats at every message does not flood the screen.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kvx {

// Where the reports go (the console shows them). Reports made while none is set wait for one.
using CaughtSink = std::function<void(const std::string& text)>;
void SetCaughtSink(CaughtSink sink);

// Called inside a catch block: says that `what` did not finish ("storing the alias editor's
// copy") and what was caught, unless that place has been reported already. Never throws.
void ReportCaught(std::string_view what) noexcept;

// The text a report of the exception now being handled takes; for the tests.
std::string CaughtText(std::string_view what);

}  // namespace kvx
