/*
 * Checks the store service through its page commands: `load` opens a file in the data folder and
 * returns a resource id, which `get` and `set` then use. `get` answers with a pair, the value and
 * whether the key was found. The tests cover values surviving a restart, paths that must stay
 * inside the data folder, and limits on depth and size.
 */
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
  // Both rounds share the folder but build a new app, so the second can know the value only from
  // the file the first one wrote.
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
    // These are a parent step, an absolute path, a path that climbs out after entering a folder,
    // and an empty name. All get the same refusal, before any resource id is handed out.
    for (const char* path : {"../escape.json", "/etc/passwd", "a/../../b.json", ""}) {
      EXPECT_EQ(w.invoke("plugin:store|load", {{"path", path}})["error"],
                "invalid args `path` for command `load`: a store path is a relative file name")
          << path;
    }
    // No store was opened here, so 99 is an id that was never given out.
    EXPECT_EQ(w.invoke("plugin:store|get", {{"rid", 99}, {"key", "k"}})["error"],
              "resource id 99 is invalid");
  });
}

// Values nested a few thousand levels deep are refused where the request is
// read; a value that would make the file huge is refused and not kept.
TEST(Store, DeepOrHugeValuesAreRefusedAndTheFileStaysSmall) {
  TempDir dir;
  Builder builder;
  builder.service(make_store_service());
  run_app(builder, dir, [&](App& app) {
    HeadlessWindow& w = main_window(app);
    const Json rid = w.invoke("plugin:store|load", {{"path", "s.json"}})["value"];
    for (const std::size_t depth : {30000u, 200000u}) {
      const std::string deep = std::string(depth, '[') + std::string(depth, ']');
      // The request is put together as text and sent as a raw message, so the test itself never
      // builds a value that deep. The brackets are balanced, which leaves depth as the only reason
      // to refuse it.
      const std::string request = R"({"id":7,"cmd":"plugin:store|set","args":{"rid":)" +
                                  rid.dump() + R"(,"key":"k","value":)" + deep + "}}";
      std::optional<std::string> answer;
      w.page_message(request, [&](std::string a) { answer = std::move(a); });
      dynamic_cast<HeadlessBackend&>(app.backend()).pump_until([&] { return answer.has_value(); });
      const Json reply = Json::parse(*answer);
      // Even a request refused for its depth is answered under its own id.
      EXPECT_EQ(reply["id"], 7);
      EXPECT_EQ(reply["ok"], false);
      EXPECT_EQ(reply["error"], "invalid request: nested deeper than 64 levels");
    }
    const Json big =
        w.invoke("plugin:store|set",
                 {{"rid", rid}, {"key", "big"}, {"value", std::string(9 * 1024 * 1024, 'x')}});
    // The value alone is 9 MiB, or 9437184 bytes, which is over the limit of 8388608.
    EXPECT_EQ(big["error"], "the store s.json would be larger than 8388608 bytes");
    // The refused value must not linger in memory either, or a later write would try to save it
    // again.
    EXPECT_EQ(w.invoke("plugin:store|get", {{"rid", rid}, {"key", "big"}})["value"],
              Json::array({nullptr, false}));
    // A small value is still accepted, so the refusal has not left the store unusable.
    EXPECT_EQ(w.invoke("plugin:store|set", {{"rid", rid}, {"key", "k"}, {"value", 1}})["ok"], true);
  });
  // Only the small key `k` was accepted, so a file of 1024 bytes or more would mean that part of a
  // refused value was written.
  EXPECT_LT(std::filesystem::file_size(dir.path / "data" / "s.json"), 1024u);
}

}  // namespace
}  // namespace vorn
