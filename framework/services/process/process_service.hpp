#pragma once

#include <memory>

#include "vorn/service.hpp"

namespace vorn {

// "process": exit {code} ends the application with that code (the services
// write their files first); restart starts the program again.
std::unique_ptr<Service> make_process_service();

}  // namespace vorn
