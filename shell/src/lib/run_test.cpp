#include <gtest/gtest.h>

#include <fstream>

#include "run.hpp"
#include "test_support.hpp"
#include "vorn/context/application_context.hpp"

namespace vorn::shell {
namespace {

using testing_support::build_app;
using testing_support::main_window;
using testing_support::TempDir;

// Every shared request/answer fixture of the command channel, answered by the
// application exactly as start-up declares it, with the real context.
TEST(DeclaredApplication, AnswersEverySharedBridgeFixture) {
  TempDir dir;
  Builder builder = declare_application();
  // The real set-up starts the tray and the probe; the fixtures need neither.
  builder.setup([](App&) {});
  HeadlessBackend* backend = nullptr;
  auto app = build_app(builder, dir, backend, {}, build_application_context(embedded_assets()));
  for (const char* name :
       {"single-instance", "nav-guard", "updater", "store", "process", "notification",
        "window-state", "shell", "deep-link", "dialog", "fs", "log", "event"}) {
    EXPECT_NE(app->service(name), nullptr) << name;
  }
  backend->post([&] {
    HeadlessWindow& w = main_window(*app);
    std::size_t ran = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VORN_BRIDGE_FIXTURES)) {
      ++ran;
      std::ifstream in(entry.path());
      const Json fixture = Json::parse(in);
      std::optional<std::string> answer;
      w.page_message(fixture["request"].dump(), [&](std::string a) { answer = std::move(a); });
      backend->pump_until([&] { return answer.has_value(); });
      EXPECT_EQ(Json::parse(*answer), fixture["answer"]) << entry.path().filename();
    }
    // Thirteen fixtures at least: an empty or moved folder must not pass.
    EXPECT_GE(ran, 13u);
    app->exit(0);
  });
  EXPECT_EQ(app->run(), 0);
}

}  // namespace
}  // namespace vorn::shell
