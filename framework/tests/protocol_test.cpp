#include <gtest/gtest.h>

#include "asset_protocol.hpp"
#include "test_support.hpp"

namespace vorn {
namespace {

using testing_support::main_window;
using testing_support::run_app;
using testing_support::TempDir;

TEST(AssetProtocol, ServesThePageOnlyAtTheLocalHost) {
  const AssetTable table = test_assets();
  const auto index = *table.get("/index.html");
  struct Case {
    const char* uri;
    int status;
    const char* type;
    const char* file;
  };
  // Query and fragment play no part in the lookup, and the host is matched without case. A port, a
  // longer host name that merely starts with `localhost`, or another scheme gives 404, even for a
  // file that exists.
  const Case cases[] = {
      {"app://localhost/", 200, "text/html; charset=utf-8", "/index.html"},
      {"app://localhost", 200, "text/html; charset=utf-8", "/index.html"},
      {"app://localhost/c/1/e/2?tab=board#x", 200, "text/html; charset=utf-8", "/index.html"},
      {"app://localhost/assets/index-abcd1234.js?v=1", 200, "text/javascript; charset=utf-8",
       "/assets/index-abcd1234.js"},
      {"app://localhost/manifest.webmanifest", 200, "application/manifest+json",
       "/manifest.webmanifest"},
      {"app://localhost/.well-known/apple-app-site-association", 200, "application/json",
       "/.well-known/apple-app-site-association"},
      {"app://LOCALHOST/about", 200, "text/html; charset=utf-8", "/about.html"},
      {"app://evil.example/index.html", 404, nullptr, nullptr},
      {"app://localhost:8080/index.html", 404, nullptr, nullptr},
      {"app://localhost.evil/index.html", 404, nullptr, nullptr},
      {"https://localhost/index.html", 404, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    const AssetResponse r = serve_asset(table, c.uri);
    EXPECT_EQ(r.status, c.status) << c.uri;
    // Refused cases have null for type and file, so the loop must move on before the comparisons
    // below use them.
    if (c.status != 200) {
      EXPECT_TRUE(r.body.empty()) << c.uri;
      continue;
    }
    EXPECT_EQ(r.content_type, c.type) << c.uri;
    EXPECT_EQ(r.body, *table.get(c.file)) << c.uri;
  }
  // An unknown path on the local host gets the index document, not a 404.
  EXPECT_EQ(serve_asset(table, "app://localhost/x/y").body, index);
}

TEST(AssetProtocol, DocumentsCarryTheContextsSecurityPolicy) {
  TempDir dir;
  Builder builder;
  auto context = testing_support::test_context();
  context.content_security_policy = "script-src 'self'; object-src 'none'";
  run_app(
      builder, dir,
      [](App& app) {
        HeadlessWindow& w = main_window(app);
        using Headers = std::vector<std::pair<std::string, std::string>>;
        for (const char* document :
             {"app://localhost/", "app://localhost/c/1", "app://localhost/about"}) {
          // The whole header list is compared, so a document must carry the policy and nothing
          // else. `/c/1` shows that the fallback document gets it too.
          EXPECT_EQ(w.request(document).headers,
                    (Headers{{"Content-Security-Policy", "script-src 'self'; object-src 'none'"}}))
              << document;
        }
        // A script is not a document, so it is served without the policy.
        EXPECT_TRUE(w.request("app://localhost/assets/index-abcd1234.js").headers.empty());
      },
      {}, context);
}

TEST(AssetProtocol, TheWindowServesFromTheContextsTable) {
  TempDir dir;
  Builder builder;
  run_app(builder, dir, [](App& app) {
    HeadlessWindow& w = main_window(app);
    const AssetResponse r = w.request("app://localhost/fonts/adventure/Adventure-SemiBold.woff2");
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.content_type, "font/woff2");
    // SemiBold is requested but compared with Bold: the two files have the same content, so the
    // bytes must match.
    EXPECT_EQ(r.body, *app.context().assets.get("/fonts/adventure/Adventure-Bold.woff2"));
  });
}

}  // namespace
}  // namespace vorn
