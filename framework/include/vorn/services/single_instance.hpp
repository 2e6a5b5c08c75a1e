#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vorn/service.hpp"

namespace vorn {

// Called on the main thread of the running instance for each later launch:
// that process's arguments (its program path first) and working directory.
using SecondInstanceCallback = std::function<void(App& app, const std::vector<std::string>& args,
                                                  const std::string& working_directory)>;

// "single-instance": registered first, so that a second launch hands over its
// arguments and exits 0 before any other service starts or any window exists.
std::unique_ptr<Service> make_single_instance_service(SecondInstanceCallback on_second_instance);

}  // namespace vorn
