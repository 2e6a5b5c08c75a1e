/*
 * Checks what the log service writes to its file and what it refuses. Messages arrive from the
 * page through the `plugin:log|log` command or from native code through `App::log`, pass the level
 * threshold and end up in the same `Vorn.log`. The file is read only after `run_app` has returned.
 * Control characters are escaped so that one message stays one line.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "test_support.hpp"
#include "vorn/services/log_service.hpp"

namespace vorn {
namespace {

using testing_support::main_window;
using testing_support::run_app;
using testing_support::TempDir;

std::string read(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Log, InfoAndAboveGoToTheFileOnlyAndDebugIsDropped) {
  TempDir dir;
  Builder builder;
  builder.service(make_log_service(LogLevel::Info));
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  run_app(builder, dir, [](App& app) {
    HeadlessWindow& w = main_window(app);
    // A message below the threshold is dropped but still answered with ok, so the page does not
    // see filtering as a failure.
    EXPECT_EQ(w.invoke("plugin:log|log", {{"level", 2}, {"message", "debug line"}})["ok"], true);
    EXPECT_EQ(w.invoke("plugin:log|log", {{"level", 3}, {"message", "info line"}})["ok"], true);
    EXPECT_EQ(w.invoke("plugin:log|log", {{"level", 5}, {"message", "error line"}})["ok"], true);
    EXPECT_EQ(w.invoke("plugin:log|log", {{"level", 9}, {"message", "x"}})["ok"], false);
    // 4294967299 is 2^32 + 3: cut down to 32 bits it would become 3, the info level, so the range
    // has to be checked before any narrowing.
    EXPECT_EQ(w.invoke("plugin:log|log", {{"level", 4294967299u}, {"message", "x"}})["ok"], false);
    EXPECT_TRUE(app.log_enabled(LogLevel::Warn));
    EXPECT_FALSE(app.log_enabled(LogLevel::Debug));
    app.log(LogLevel::Warn, "app_lib", "[nav-guard] navegação bloqueada: https://x.example/");
  });
  const std::string out = ::testing::internal::GetCapturedStdout();
  const std::string err = ::testing::internal::GetCapturedStderr();
  const std::string file = read(dir.path / "data" / "logs" / "Vorn.log");
  EXPECT_EQ(file.find("debug line"), std::string::npos);
  EXPECT_NE(file.find("[webview][INFO] info line"), std::string::npos);
  EXPECT_NE(file.find("[webview][ERROR] error line"), std::string::npos);
  EXPECT_NE(file.find("[app_lib][WARN] [nav-guard] navegação bloqueada: https://x.example/"),
            std::string::npos);
  EXPECT_EQ(out.find("info line"), std::string::npos);
  EXPECT_EQ(err.find("info line"), std::string::npos);
}

TEST(Log, LineEndsInsideAMessageCannotForgeARecord) {
  TempDir dir;
  Builder builder;
  builder.service(make_log_service(LogLevel::Info));
  run_app(builder, dir, [](App& app) {
    main_window(app).invoke("plugin:log|log",
                            {{"level", 3}, {"message", "one\r\n[x][ERROR] forged"}});
  });
  const std::string file = read(dir.path / "data" / "logs" / "Vorn.log");
  EXPECT_NE(file.find("one\\r\\n[x][ERROR] forged"), std::string::npos);
  // A single newline in the whole file means a single record, even though the message held a line
  // end of its own.
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 1);
  // The backslash is doubled too, so a typed `\n` can be told apart from an escaped line end.
  EXPECT_EQ(escape_line_ends("a\\b\nc"), "a\\\\b\\nc");
  // The length of 12 is given explicitly because the text contains a NUL, where a plain C string
  // would stop.
  EXPECT_EQ(escape_line_ends(std::string("\x1b[31mred\x07\0z\x7f", 12)),
            "\\x1b[31mred\\x07\\x00z\\x7f");
}

}  // namespace
}  // namespace vorn
