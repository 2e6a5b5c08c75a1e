#pragma once

#include <memory>
#include <string_view>

#include "vorn/service.hpp"

namespace vorn {

inline constexpr std::string_view kFrameworkVersion = "1.0.0";

// "app": the application's name, version and identifier from the context,
// the framework's version, and what this desktop supports.
std::unique_ptr<Service> make_app_service();

}  // namespace vorn
