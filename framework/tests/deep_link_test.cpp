/*
 * Checks how a launch argument becomes the current deep link and how the page learns of it. The
 * service looks at the launch arguments when the app starts, and `handle_args` applies the same
 * rule to those of a later launch. An accepted link replaces the current one and is emitted as an
 * event, while a refused one changes nothing. Pages read the current link with `get_current`, as
 * an array or null.
 */
#include <gtest/gtest.h>

#include "test_support.hpp"
#include "vorn/services/deep_link.hpp"

namespace vorn {
namespace {

using testing_support::build_app;
using testing_support::Launch;
using testing_support::main_window;
using testing_support::run_app;
using testing_support::TempDir;

TEST(DeepLink, OnlyOneArgumentOfTheConfiguredSchemeBecomesCurrent) {
  struct Case {
    std::vector<std::string> args;
    Json current;
  };
  // A link counts only when it is the single argument after the program name, so `--second` spoils
  // an otherwise good one. The scheme is matched without case, yet the link is kept as typed.
  const Case cases[] = {
      {{"/usr/bin/vorn", "vorn://app/c/12/e/3"}, Json::array({"vorn://app/c/12/e/3"})},
      {{"/usr/bin/vorn", "VORN://app/auth/callback?code=1"},
       Json::array({"VORN://app/auth/callback?code=1"})},
      {{"/usr/bin/vorn", "vorn://app/c/1", "--second"}, nullptr},
      {{"/usr/bin/vorn", "https://vorn.example/c/1"}, nullptr},
      {{"/usr/bin/vorn", "not a url"}, nullptr},
      {{"/usr/bin/vorn"}, nullptr},
  };
  for (const Case& c : cases) {
    TempDir dir;
    Builder builder;
    builder.service(make_deep_link_service());
    run_app(
        builder, dir,
        [&](App& app) {
          EXPECT_EQ(main_window(app).invoke("plugin:deep-link|get_current")["value"], c.current)
              << c.args.back();
        },
        Launch{c.args, "/"});
  }
}

TEST(DeepLink, ASecondLaunchsLinkReplacesTheCurrentAndIsAnnounced) {
  TempDir dir;
  Builder builder;
  builder.service(make_deep_link_service());
  run_app(
      builder, dir,
      [](App& app) {
        HeadlessWindow& w = main_window(app);
        w.invoke("plugin:event|listen", {{"event", "deep-link://new-url"}, {"handler", 9}});
        auto* deep_link = app.service_as<DeepLinkService>("deep-link");
        deep_link->handle_args(app, {"/usr/bin/vorn", "https://x.example"});
        // Both calls so far must be ignored: the first has a foreign scheme, the second an extra
        // argument.
        deep_link->handle_args(app, {"/usr/bin/vorn", "vorn://app/b", "x"});
        EXPECT_EQ(*deep_link->current(), "vorn://app/a");
        deep_link->handle_args(app, {"/usr/bin/vorn", "vorn://app/b"});
        EXPECT_EQ(*deep_link->current(), "vorn://app/b");
        ASSERT_EQ(w.evaluated_scripts().size(), 1u);
        EXPECT_NE(w.evaluated_scripts()[0].find(R"("payload":["vorn://app/b"])"),
                  std::string::npos);
      },
      Launch{{"/usr/bin/vorn", "vorn://app/a"}, "/"});
}

TEST(DeepLink, SchemeOfAUrl) {
  EXPECT_EQ(url_scheme("vorn://app/x"), "vorn");
  // The scheme comes back in lower case, so callers can compare it directly.
  EXPECT_EQ(url_scheme("HTTPS://a"), "https");
  EXPECT_FALSE(url_scheme("plain words"));
  EXPECT_FALSE(url_scheme(""));
  EXPECT_FALSE(url_scheme("/just/a/path"));
}

}  // namespace
}  // namespace vorn
