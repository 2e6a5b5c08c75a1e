#pragma once

#include "vorn/config.hpp"

namespace vorn::context {

// The page's grants: 153 service keys, each for the window `main` showing the
// embedded page at its local origin only; the fs service confined to the home
// folder. Nothing is denied, nothing else is granted.
CommandPermissionTable build_command_permission_table();

}  // namespace vorn::context
