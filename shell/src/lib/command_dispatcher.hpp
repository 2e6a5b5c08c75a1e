#pragma once

#include "native_commands.hpp"
#include "vorn/command.hpp"

namespace vorn::shell {

// The application's command handler: answers the eleven native commands
// (two of them from a worker thread) and returns false for any other name,
// which the channel rejects with "Command NAME not found".
bool command_dispatcher(CommandCall& call);

// The same with the desktop given, for tests.
bool dispatch_native_command(CommandCall& call, DesktopFacilities& desktop);

}  // namespace vorn::shell
