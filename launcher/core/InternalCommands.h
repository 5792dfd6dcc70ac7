// The internal command table and how a typed line selects a command.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "core/DispatchHost.h"

namespace kvx {

class Platform;

// In table order; the order decides which command an abbreviation selects.
inline constexpr std::array<std::string_view, 12> kInternalCommandNames = {
    "/about",  "/config",   "/exit", "/help",   "/hide",     "/homedir",
    "/inidir", "/inifiles", "/load", "/reread", "/settings", "/unload"};

std::string_view InternalCommandName(InternalCommand command);

// The first command whose name, cut to the length of the whole line, equals the line's first
// word; or, when matching is case-free, whose name equals the whole line lower-cased.
std::optional<InternalCommand> MatchInternalCommand(Platform& platform, std::string_view line,
                                                    bool caseSensitive);

}  // namespace kvx
