/*
 * Builds a whole application on the headless backend, so that a test can start it, act on its
 * windows and let it exit. A test makes a temporary folder and a Builder, adds its services, then
 * passes both to the build helper. That helper gives the backend to the application and leaves the
 * caller a plain pointer, which is good only while the application lives. The run helper adds a
 * setup step that ends the loop, and returns the exit code of that single start.
 */
#pragma once

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "vorn/app.hpp"
#include "vorn/headless.hpp"

namespace vorn {

AssetTable test_assets();

namespace testing_support {

// A fresh folder, removed with everything below it.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    // mkdtemp replaces the six X characters in place, so the template has to be a writable string
    // rather than a literal.
    std::string tmpl = (std::filesystem::temp_directory_path() / "vorn-test-XXXXXX").string();
    path = ::mkdtemp(tmpl.data());
  }
  ~TempDir() {
    // The error_code overload reports a failed removal instead of throwing, which a destructor
    // must not do.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

inline ApplicationContext test_context() {
  ApplicationContext c;
  c.product_name = "Vorn";
  c.version = "1.0.47";
  c.identifier = "com.vorn.test";
  WindowDefinition main;
  main.title = "VORN";
  main.width = 1080;
  main.height = 720;
  c.windows.push_back(main);
  c.assets = test_assets();
  c.service_settings["deep-link"] = Json{{"desktop", {{"schemes", {"vorn"}}}}};
  const Grant grant{ExecutionContext::Local, {"main"}, {}, std::nullopt};
  for (const char* key :
       {"plugin:event|listen", "plugin:event|unlisten", "plugin:event|emit", "plugin:event|emit_to",
        "plugin:deep-link|get_current", "plugin:log|log", "plugin:store|load", "plugin:store|set",
        "plugin:store|get", "plugin:store|save", "plugin:test|echo", "plugin:test|slow",
        "plugin:test|missing"}) {
    c.permissions.allowed[key] = {grant};
  }
  return c;
}

struct Launch {
  std::vector<std::string> args{"/usr/bin/vorn"};
  std::string cwd = "/";
};

// Builds the declared application on the headless backend with all folders
// under `dir`.
inline std::unique_ptr<App> build_app(Builder& builder, const TempDir& dir,
                                      HeadlessBackend*& backend, Launch launch = {},
                                      ApplicationContext context = test_context()) {
  auto owned = std::make_unique<HeadlessBackend>();
  // The pointer is taken before the move below, which leaves `owned` null.
  backend = owned.get();
  BuildOptions options;
  options.backend = std::move(owned);
  options.args = launch.args;
  options.working_directory = launch.cwd;
  options.paths = AppPaths::under(dir.path);
  return builder.build(std::move(context), std::move(options));
}

// Builds the application and runs its loop; `body` runs once the windows
// exist, then the application exits 0.
inline int run_app(Builder& builder, const TempDir& dir, std::function<void(App&)> body,
                   Launch launch = {}, ApplicationContext context = test_context()) {
  builder.setup([body](App& app) {
    body(app);
    app.exit(0);
  });
  HeadlessBackend* backend = nullptr;
  auto app = build_app(builder, dir, backend, std::move(launch), std::move(context));
  return app->run();
}

inline HeadlessWindow& main_window(App& app) {
  // The window "main" must exist and belong to the headless backend, so call this from a setup
  // body or later.
  return *dynamic_cast<HeadlessWindow*>(app.window("main"));
}

}  // namespace testing_support
}  // namespace vorn
