/*
 * Registers in its constructor small main-thread commands that answer from the application's
 * context or with constants, so the service holds no state of its own.
 */
#include "app_service.hpp"

#include "vorn/app.hpp"

namespace vorn {
namespace {

class AppService : public Service {
 public:
  AppService() : Service("app") {
    // The context is read through call.app when the command runs, so the constructor needs no App.
    command("name", [](CommandCall& call) -> Json { return call.app->context().product_name; });
    command("version", [](CommandCall& call) -> Json { return call.app->context().version; });
    command("identifier", [](CommandCall& call) -> Json { return call.app->context().identifier; });
    command("framework_version", [](CommandCall&) -> Json { return kFrameworkVersion; });
    // Not installed from a bundle format the program can name.
    command("bundle_type", [](CommandCall&) -> Json { return nullptr; });
    command("supports_multiple_windows", [](CommandCall&) -> Json { return false; });
  }
};

}  // namespace

std::unique_ptr<Service> make_app_service() { return std::make_unique<AppService>(); }

}  // namespace vorn
