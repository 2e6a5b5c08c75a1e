#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vorn/service.hpp"

namespace vorn {

// Starts a program from an argument vector, detached; true when it started.
using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

// "shell": `open` hands a URL or an existing folder to the system opener
// (xdg-open) when the whole text matches the configured pattern
// ({"open": pattern}). Nothing goes through a shell command line.
std::unique_ptr<Service> make_shell_service(Launcher launcher = {});

}  // namespace vorn
