#pragma once

#include <memory>
#include <vector>

#include "vorn/service.hpp"

namespace vorn {

// The services every application gets, after the declared ones.
std::vector<std::unique_ptr<Service>> make_core_services();

}  // namespace vorn
