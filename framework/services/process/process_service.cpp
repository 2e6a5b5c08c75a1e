#include "process_service.hpp"

#include "vorn/app.hpp"

namespace vorn {
namespace {

class ProcessService : public Service {
 public:
  ProcessService() : Service("process") {
    command("exit", [](CommandCall& call) -> Json {
      int code = 0;
      if (auto it = call.args.find("code"); it != call.args.end() && !it->is_null()) {
        if (!it->is_number_integer()) {
          throw invalid_args("code", call.name, args::type_mismatch(*it, "i32"));
        }
        code = it->get<int>();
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
