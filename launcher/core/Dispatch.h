// What a line is and who runs it: nine kinds tried in a fixed order, the first that claims the
// line ends the search.
#pragma once

#include <string>

namespace kvx {

class DispatchHost;
struct CoreContext;

// Runs the line through the kinds switched on in section Exec. True when some kind claimed it.
// A line that is empty after trimming is never dispatched. The three dispatch flags are
// cleared when it returns, whatever the outcome.
bool Dispatch(CoreContext& core, DispatchHost& host, const std::string& line);

}  // namespace kvx
