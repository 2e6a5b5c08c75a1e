/*
 * Tests the finished context, the embedded page and the page's content policy. Some checks use the
 * real embedded files and the origins set by the build, others call the policy function with
 * made-up origins to try one argument at a time. The policy is compared as text, so the order of
 * its directives and of the origins inside them is part of what these tests fix.
 */
#include <gtest/gtest.h>

#include "vorn/context/application_context.hpp"

namespace vorn {
namespace {

TEST(ApplicationContext, HoldsTheProductAndItsOneWindow) {
  const ApplicationContext c = context_thread_main(embedded_assets());
  EXPECT_EQ(c.product_name, "Vorn");
  EXPECT_EQ(c.version, "1.0.47");
  EXPECT_EQ(c.package.name, "Vorn");
  EXPECT_EQ(c.package.version.major, 1u);
  EXPECT_EQ(c.package.version.minor, 0u);
  EXPECT_EQ(c.package.version.patch, 47u);
  EXPECT_FALSE(c.identifier.empty());
  // Ends the test if the count is off, since `windows[0]` is read next.
  ASSERT_EQ(c.windows.size(), 1u);
  const WindowDefinition& w = c.windows[0];
  EXPECT_EQ(w.label, "main");
  EXPECT_EQ(w.title, "VORN");
  EXPECT_EQ(w.url, "index.html");
  EXPECT_EQ(w.width, 1080);
  EXPECT_EQ(w.height, 720);
  EXPECT_FALSE(w.drag_drop_enabled);
  ASSERT_TRUE(w.background_color);
  EXPECT_EQ(w.background_color->r, 0x5A);
  EXPECT_EQ(w.background_color->g, 0x18);
  EXPECT_EQ(w.background_color->b, 0x80);
  EXPECT_EQ(w.background_color->a, 0xFF);
  ASSERT_TRUE(c.default_window_icon);
  // 32 x 32 pixels of 4 bytes each make 4096.
  EXPECT_EQ(c.default_window_icon->rgba.size(), 4096u);
  // Byte 3 is the alpha of pixel (0, 0). It lies 7 across and 7 down from the centre of the
  // corner's arc, and 49 + 49 = 98 is more than the radius squared, 49, so the violet square
  // leaves it out.
  EXPECT_EQ(c.default_window_icon->rgba[3], 0);  // transparent corner
  EXPECT_EQ(c.service_settings.at("deep-link")["desktop"]["schemes"], Json::array({"vorn"}));
  EXPECT_EQ(c.service_settings.at("updater")["endpoints"][0].get<std::string>().find("https://"),
            0u);
  // A product build checks the feed against the system's authorities only.
  EXPECT_FALSE(c.service_settings.at("updater").contains("caFile"));
}

TEST(EmbeddedPage, EveryStoredFileDecodesAndRoutesReachTheDocument) {
  const AssetTable table = embedded_assets();
  ASSERT_TRUE(table.get("/index.html"));
  std::size_t scripts = 0;
  for (const AssetEntry& e : table.iterate()) {
    EXPECT_TRUE(table.get(e.path)) << e.path;
    if (e.path.ends_with(".js") || e.path.ends_with(".mjs")) ++scripts;
  }
  // The generator writes one hash per script path, even for two scripts with the same bytes, so
  // the count equals the number of script files.
  EXPECT_EQ(table.script_hashes_for("/index.html").size(), scripts);
  // No file has this path; a route inside the page has to resolve to the document.
  auto route = resolve_asset(table, "/c/123/e/4/k");
  ASSERT_TRUE(route);
  EXPECT_EQ(route->path, "/index.html");
}

TEST(ApplicationContext, ThePageRunsUnderAPolicyLimitedToItselfAndTheService) {
  const AssetTable table = embedded_assets();
  const std::string policy =
      page_content_security_policy(table, "http://127.0.0.1:8787", "ws://127.0.0.1:8787");
  // The space at the end matters: it is there only when at least one hash follows, otherwise a
  // semicolon comes next.
  EXPECT_TRUE(policy.starts_with("script-src 'self' 'wasm-unsafe-eval' ")) << policy;
  for (const auto hash : table.script_hashes_for("/index.html")) {
    EXPECT_NE(policy.find(std::string(hash)), std::string::npos) << hash;
  }
  EXPECT_NE(policy.find("; object-src 'none'"), std::string::npos);
  EXPECT_NE(policy.find("; frame-src http://127.0.0.1:8787;"), std::string::npos);
  EXPECT_TRUE(policy.ends_with(
      "; connect-src 'self' http://127.0.0.1:8787 ws://127.0.0.1:8787 blob: data:"));
  EXPECT_EQ(policy.find("unsafe-inline"), std::string::npos);
  // Holds only in a build whose origins give this same text. The chat's host is spelled
  // differently from the service's, so it counts as another origin and is listed under frame-src.
  EXPECT_EQ(context_thread_main(table).content_security_policy,
            page_content_security_policy(table, "http://127.0.0.1:8787", "ws://127.0.0.1:8787", "",
                                         "http://localhost:8787"));
}

// A separate GIF origin goes between the push origin and `blob:`; one equal to the service's must
// not appear a second time.
TEST(ApplicationContext, AGifSearchElsewhereIsTheOnlyOtherPlaceThePageMayCall) {
  const AssetTable table = embedded_assets();
  EXPECT_TRUE(page_content_security_policy(table, "https://api.vorn.test", "wss://push.vorn.test",
                                           "https://gifs.example")
                  .ends_with("; connect-src 'self' https://api.vorn.test wss://push.vorn.test "
                             "https://gifs.example blob: data:"));
  EXPECT_TRUE(
      page_content_security_policy(table, "https://api.vorn.test", "wss://push.vorn.test",
                                   "https://api.vorn.test")
          .ends_with(
              "; connect-src 'self' https://api.vorn.test wss://push.vorn.test blob: data:"));
}

TEST(ApplicationContext, TheSupportChatMayBeFramedButNeverRunAScriptInThePage) {
  const AssetTable table = embedded_assets();
  const std::string policy = page_content_security_policy(
      table, "http://127.0.0.1:8787", "ws://127.0.0.1:8787", "", "https://chat.example.test");
  EXPECT_NE(policy.find("; frame-src http://127.0.0.1:8787 https://chat.example.test;"),
            std::string::npos)
      << policy;
  // First and last position are equal when the name occurs once. The check above has already found
  // it under frame-src, so it can be in no other directive.
  EXPECT_EQ(policy.find("chat.example.test"), policy.rfind("chat.example.test")) << policy;
  // script-src leads the policy, so the text up to the first semicolon is that whole directive.
  const std::string scripts = policy.substr(0, policy.find(';'));
  EXPECT_EQ(scripts.find("chat.example.test"), std::string::npos);
  EXPECT_EQ(
      page_content_security_policy(table, "http://127.0.0.1:8787", "ws://127.0.0.1:8787", "", ""),
      page_content_security_policy(table, "http://127.0.0.1:8787", "ws://127.0.0.1:8787"));
}

}  // namespace
}  // namespace vorn
