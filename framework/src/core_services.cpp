/*
 * Builds the built-in services for paths, events, windows and the application, in that order, and
 * hands their ownership to the caller.
 */
#include "core_services.hpp"

#include "app/app_service.hpp"
#include "path/path_service.hpp"
#include "services/event.hpp"
#include "window/window_service.hpp"

namespace vorn {

std::vector<std::unique_ptr<Service>> make_core_services() {
  std::vector<std::unique_ptr<Service>> services;
  services.push_back(make_path_service());
  services.push_back(std::make_unique<EventService>());
  services.push_back(make_window_service());
  services.push_back(make_app_service());
  return services;
}

}  // namespace vorn
