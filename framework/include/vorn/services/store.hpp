#pragma once

#include <memory>

#include "vorn/service.hpp"

namespace vorn {

// "store": one JSON file per store name under the data folder.
std::unique_ptr<Service> make_store_service();

}  // namespace vorn
