/*
 * Lets a page end or restart the application by passing the request to the App object of the call.
 */
#include "process_service.hpp"
#include <cstdint>

#include "vorn/app.hpp"

namespace vorn {
namespace {

class ProcessService : public Service {
 public:
  ProcessService() : Service("process") {
    command("exit", [](CommandCall& call) -> Json {
      int code = 0;
      // A missing or null code means 0; other values must be integers within 32 bits.
      if (auto it = call.args.find("code"); it != call.args.end() && !it->is_null()) {
        code = static_cast<int>(args::integer(*it, call, "code", INT32_MIN, INT32_MAX, "i32"));
      }
      call.app->exit(code);
      return nullptr;
    });
    command("restart", [](CommandCall& call) -> Json {
      call.app->restart();
      return nullptr;
    });
  }
};

}  // namespace

std::unique_ptr<Service> make_process_service() { return std::make_unique<ProcessService>(); }

}  // namespace vorn
