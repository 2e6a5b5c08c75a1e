#include "vorn/service.hpp"

#include "vorn/app.hpp"

namespace vorn {

void Service::command(std::string name, Body body) {
  commands_[std::move(name)] = Entry{std::move(body), false};
}

void Service::async_command(std::string name, Body body) {
  commands_[std::move(name)] = Entry{std::move(body), true};
}

namespace {

void run_body(const std::function<Json(CommandCall&)>& body, CommandCall& call) {
  try {
    call.reply.resolve(body(call));
  } catch (const Rejection& e) {
    call.reply.reject(e.what());
  } catch (const Json::exception& e) {
    call.reply.reject(e.what());
  } catch (const std::exception& e) {
    call.reply.reject(e.what());
  }
}

}  // namespace

bool Service::dispatch(CommandCall& call) {
  auto it = commands_.find(call.name);
  if (it == commands_.end()) return false;
  if (!it->second.async) {
    run_body(it->second.body, call);
    return true;
  }
  call.app->spawn([body = it->second.body, call]() mutable { run_body(body, call); });
  return true;
}

namespace {

class NavigationService : public Service {
 public:
  NavigationService(std::string name, NavigationHook hook)
      : Service(std::move(name)), hook_(std::move(hook)) {}
  bool on_navigation(App& app, Window& window, const Navigation& navigation) override {
    return hook_(app, window, navigation);
  }

 private:
  NavigationHook hook_;
};

}  // namespace

std::unique_ptr<Service> make_navigation_service(std::string name, NavigationHook hook) {
  return std::make_unique<NavigationService>(std::move(name), std::move(hook));
}

}  // namespace vorn
