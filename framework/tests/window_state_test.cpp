/*
 * Checks that window state survives a restart by starting the application several times over one
 * temporary folder. Each start builds a new application, runs a body on its main window and exits,
 * after which the state file is on disk for the test to read or for the next start to restore. The
 * order of the starts within a test therefore matters, and expectations about a live window sit
 * inside the bodies, because the window is gone once a start returns.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "test_support.hpp"
#include "vorn/services/window_state.hpp"

namespace vorn {
namespace {

using testing_support::build_app;
using testing_support::main_window;
using testing_support::TempDir;

std::filesystem::path state_file(const TempDir& dir) {
  return dir.path / "config" / ".window-state.json";
}

// One start: `body` acts on the window, then "Sair" exits the application.
void start(const TempDir& dir, const std::function<void(HeadlessWindow&)>& body,
           std::vector<Rect> monitors = {Rect{0, 0, 1920, 1080}}) {
  Builder builder;
  builder.service(make_window_state_service(kStateAll));
  builder.setup([&](App& app) {
    body(main_window(app));
    app.exit(0);
  });
  HeadlessBackend* backend = nullptr;
  auto app = build_app(builder, dir, backend);
  // This must fall between the build, which creates the backend, and the run, in which the body
  // sees the window placed. The shared run helper keeps its backend pointer to itself, so it
  // cannot be used here.
  backend->set_monitors(std::move(monitors));
  app->run();
}

TEST(WindowState, AllFlagsRoundTripAcrossARestart) {
  TempDir dir;
  start(dir, [](HeadlessWindow& w) {
    w.set_position(200, 150);
    w.set_size(900, 640);
    w.maximize();
    w.set_decorated(false);
    w.set_fullscreen(true);
  });
  std::ifstream in(state_file(dir));
  // The ordered JSON type keeps the keys as the file lists them, so the comparison below checks
  // their order as well as their names.
  const OrderedJson saved = OrderedJson::parse(in);
  std::vector<std::string> keys;
  for (auto& [k, v] : saved["main"].items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"width", "height", "x", "y", "prev_x", "prev_y",
                                            "maximized", "visible", "decorated", "fullscreen"}));
  start(dir, [](HeadlessWindow& w) {
    const WindowGeometry g = w.geometry();
    EXPECT_EQ(g.width, 900u);
    EXPECT_EQ(g.height, 640u);
    // The window comes back maximized, so the position set before maximizing is looked for in the
    // previous coordinates.
    EXPECT_EQ(g.prev_x, 200);
    EXPECT_EQ(g.prev_y, 150);
    EXPECT_TRUE(g.maximized);
    EXPECT_TRUE(g.fullscreen);
    EXPECT_FALSE(g.decorated);
    EXPECT_TRUE(g.visible);
    // The three flags are turned off again so that the next start proves false values are restored
    // too, and that x is back at 200.
    w.unmaximize();
    w.set_fullscreen(false);
    w.set_decorated(true);
  });
  start(dir, [](HeadlessWindow& w) {
    const WindowGeometry g = w.geometry();
    EXPECT_FALSE(g.maximized);
    EXPECT_FALSE(g.fullscreen);
    EXPECT_TRUE(g.decorated);
    EXPECT_EQ(g.x, 200);
  });
  // Written through a temporary file that does not stay behind.
  std::size_t files = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path / "config")) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 1u);
}

TEST(WindowState, ASavedHiddenWindowStillShows) {
  TempDir dir;
  start(dir, [](HeadlessWindow& w) { w.hide(); });
  std::ifstream in(state_file(dir));
  // The file records the window as hidden, yet the next start has to show it.
  EXPECT_EQ(Json::parse(in)["main"]["visible"], false);
  start(dir, [](HeadlessWindow& w) { EXPECT_TRUE(w.is_visible()); });
}

TEST(WindowState, APositionOffEveryMonitorIsBroughtBack) {
  TempDir dir;
  start(dir, [](HeadlessWindow& w) {
    w.set_size(800, 600);
    w.set_position(3000, -500);
  });
  start(dir,
        [](HeadlessWindow& w) {
          const WindowGeometry g = w.geometry();
          // At 800 wide, the window fits the 1920 monitor with its left edge at 1120 at most, so
          // 3000 is pulled back to that. The y of -500 is raised to the top edge, 0.
          EXPECT_EQ(g.x, 1920 - 800);
          EXPECT_EQ(g.y, 0);
        },
        {Rect{0, 0, 1920, 1080}});
  // The width is still the 800 saved by the first start, so on the 1280 wide monitor that follows
  // x must become 480.
  start(dir, [](HeadlessWindow& w) { w.set_position(2000, 100); });
  // The second monitor is gone at the next start.
  start(dir, [](HeadlessWindow& w) { EXPECT_EQ(w.geometry().x, 1280 - 800); },
        {Rect{0, 0, 1280, 1024}});
}

TEST(WindowState, ABrokenFileIsIgnored) {
  TempDir dir;
  std::filesystem::create_directories(dir.path / "config");
  // The JSON breaks off before its closing braces, so it cannot be parsed. The unnamed stream
  // closes at the end of this statement, which puts the text on disk before the start.
  std::ofstream(state_file(dir)) << "{\"main\": {\"width\": \"wide\"";
  // 1080 is the width declared in the test context; the exit then writes a readable file over the
  // broken one.
  start(dir, [](HeadlessWindow& w) { EXPECT_EQ(w.geometry().width, 1080u); });
  std::ifstream in(state_file(dir));
  EXPECT_EQ(Json::parse(in)["main"]["width"], 1080);
}

}  // namespace
}  // namespace vorn
