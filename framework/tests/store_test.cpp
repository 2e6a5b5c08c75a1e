#include <gtest/gtest.h>

#include <fstream>

#include "test_support.hpp"
#include "vorn/services/store.hpp"

namespace vorn {
namespace {

using testing_support::main_window;
using testing_support::run_app;
using testing_support::TempDir;

TEST(Store, ValuesPersistInTheStoresFile) {
  TempDir dir;
  for (int round = 0; round < 2; ++round) {
    Builder builder;
    builder.service(make_store_service());
    run_app(builder, dir, [round](App& app) {
      HeadlessWindow& w = main_window(app);
      const Json rid = w.invoke("plugin:store|load", {{"path", "vorn-app.json"}})["value"];
      ASSERT_TRUE(rid.is_number_integer());
      if (round == 0) {
        EXPECT_EQ(w.invoke("plugin:store|get", {{"rid", rid}, {"key", "theme"}})["value"],
                  Json::array({nullptr, false}));
        w.invoke("plugin:store|set", {{"rid", rid}, {"key", "theme"}, {"value", {{"dark", true}}}});
      } else {
        EXPECT_EQ(w.invoke("plugin:store|get", {{"rid", rid}, {"key", "theme"}})["value"],
                  Json::array({{{"dark", true}}, true}));
      }
    });
  }
  std::ifstream in(dir.path / "data" / "vorn-app.json");
  EXPECT_EQ(Json::parse(in)["theme"]["dark"], true);
}

TEST(Store, AStorePathCannotLeaveTheDataFolder) {
  TempDir dir;
  Builder builder;
  builder.service(make_store_service());
  run_app(builder, dir, [](App& app) {
    HeadlessWindow& w = main_window(app);
    for (const char* path : {"../escape.json", "/etc/passwd", "a/../../b.json", ""}) {
      EXPECT_EQ(w.invoke("plugin:store|load", {{"path", path}})["error"],
                "invalid args `path` for command `load`: a store path is a relative file name")
          << path;
    }
    EXPECT_EQ(w.invoke("plugin:store|get", {{"rid", 99}, {"key", "k"}})["error"],
              "resource id 99 is invalid");
  });
}

}  // namespace
}  // namespace vorn
