/*
 * Starts the application and ends the process with its exit code. The services and handlers are
 * declared on a Builder first, then the context is built on a thread of its own, and the two are
 * joined into the App that runs. Failures caught on the way are printed to stderr and end the
 * process with code 101.
 */
#include "run.hpp"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "app/app_service.hpp"
#include "command_dispatcher.hpp"
#include "dialog/dialog_service.hpp"
#include "fs/fs_service.hpp"
#include "notification/notification_service.hpp"
#include "process/process_service.hpp"
#include "shell/shell_service.hpp"
#include "shell_handlers.hpp"
#include "updater/updater_service.hpp"
#include "vorn/context/application_context.hpp"
#include "vorn/services/deep_link.hpp"
#include "vorn/services/log_service.hpp"
#include "vorn/services/single_instance.hpp"
#include "vorn/services/store.hpp"
#include "vorn/services/window_state.hpp"

namespace vorn::shell {
namespace {

constexpr std::size_t kContextStack = 8 * 1024 * 1024;

// std::exit does not unwind the stack, so the callers' local objects are not destroyed.
[[noreturn]] void fatal(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
  std::exit(101);
}

// Lives on the stack of the starting function, which joins the thread before it returns. An empty
// context afterwards means the build failed.
struct ContextJob {
  AssetTable assets;
  std::optional<ApplicationContext> context;
};

// An exception leaving a thread's start function would end the process, so it is turned into an
// empty context here.
void* context_thread(void* job_ptr) {
  auto* job = static_cast<ContextJob*>(job_ptr);
  try {
    job->context = context_thread_main(job->assets);
  } catch (...) {
    job->context.reset();
  }
  return nullptr;
}

ApplicationContext build_context_on_own_thread() {
  ContextJob job{embedded_assets(), std::nullopt};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, kContextStack);
  pthread_t thread;
  const int err = pthread_create(&thread, &attr, &context_thread, &job);
  pthread_attr_destroy(&attr);
  // pthread_create returns the error number itself and does not set errno.
  if (err != 0)
    fatal(std::string("unable to create thread with 8MiB stack: ") + std::strerror(err));
  pthread_setname_np(thread, "vorn-context");
  // The join also makes it correct to read job.context without a lock.
  pthread_join(thread, nullptr);
  if (!job.context) fatal("failed to build the generated application context");
  return std::move(*job.context);
}

}  // namespace

void setup(App& app) {
  install_tray(app);
  start_presence_probe();
}

Builder declare_application() {
  Builder builder;
  builder.service(make_single_instance_service(on_second_instance));
  builder.service(make_navigation_service("nav-guard", guard_navigation));
  builder.command_handler(command_dispatcher);
  builder.service(make_updater_service());
  builder.service(make_store_service());
  builder.service(make_process_service());
  builder.service(make_notification_service());
  builder.service(make_window_state_service(kStateAll));
  builder.service(make_shell_service());
  builder.service(make_deep_link_service());
  // The folders and files the user picks are where the page may write.
  auto grants = std::make_shared<services::fs::FileGrants>();
  // Both services must share this one object, or files picked in a dialog would be unknown to the
  // file service.
  builder.service(make_dialog_service(grants));
  builder.service(make_fs_service(grants));
  builder.service(make_log_service(LogLevel::Info));
  builder.window_event_handler(hide_on_close);
  builder.setup(setup);
  return builder;
}

void run() {
  Builder builder = declare_application();
  ApplicationContext context = build_context_on_own_thread();

  std::unique_ptr<App> app;
  try {
    app = builder.build(std::move(context));
  } catch (const ExitRequested& e) {
    // An exit requested during the build is no failure: its code is kept and nothing is printed.
    std::exit(e.code);
  } catch (const std::exception& e) {
    fatal(std::string("error while running the application: ") + e.what());
  }
  int code = 0;
  try {
    code = app->run();
  } catch (const std::exception& e) {
    fatal(e.what());
  }
  // Destroyed by hand, because std::exit would skip this local pointer.
  app.reset();
  std::exit(code);
}

}  // namespace vorn::shell
