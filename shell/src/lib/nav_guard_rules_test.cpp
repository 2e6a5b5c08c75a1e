/*
 * Checks the navigation rules and the masked log form with tables of URLs and expected results.
 * One set of targets, kTargets, serves most cases, and a test that needs a missing target builds
 * its own. The first test covers URLs judged alike in every frame, the second the chat origin,
 * where the frame decides, and the third the text that goes to the log.
 */
#include <gtest/gtest.h>

#include "nav_guard_rules.hpp"

namespace vorn::shell {
namespace {

// The empty second frame origin is deliberate: it must match nothing, including URLs that have no
// origin of their own.
const NavigationTargets kTargets{
    "app", "localhost", "http://127.0.0.1:5174", {"https://chat.example.test", ""}};

constexpr auto kMain = NavigationFrame::Main;
constexpr auto kSub = NavigationFrame::Sub;
constexpr auto kUnknown = NavigationFrame::Unknown;

TEST(NavigationGuard, LetsOnlyTheLocalPageAndTheDevServerThrough) {
  const std::pair<const char*, bool> cases[] = {
      {"app://localhost/index.html", true},
      {"app://localhost/c/1?tab=chat#top", true},
      {"APP://localhost/", true},
      {"app://LocalHost", true},
      {"app://other/x", false},
      {"app://evil@localhost/", false},
      {"app://localhost:1/", false},
      {"app:index.html", false},
      {"http://127.0.0.1:5174/", true},
      {"http://127.0.0.1:5174/c/1?x=1", true},
      {"https://127.0.0.1:5174/", false},
      {"http://127.0.0.1:5175/", false},
      {"http://127.0.0.1/", false},
      {"http://evil@127.0.0.1:5174.evil.test/", false},
      {"https://example.com/", false},
      {"http://localhost/", false},
      {"https://localhost/", false},
      {"about:blank", false},
      {"data:text/html,hi", false},
      {"blob:app://localhost/1", false},
      {"file:///etc/passwd", false},
      {"mailto:a@b.c", false},
      {"javascript:alert(1)", false},
      {"", false},
  };
  // These are judged alike in the window and in a frame.
  for (const auto& [url, allowed] : cases) {
    for (const auto frame : {kMain, kSub, kUnknown}) {
      EXPECT_EQ(navigation_allowed(url, frame, kTargets), allowed)
          << url << " frame " << static_cast<int>(frame);
    }
  }
  // The same address passed above; without a development origin it is refused.
  EXPECT_FALSE(navigation_allowed("http://127.0.0.1:5174/", kMain,
                                  NavigationTargets{"app", "localhost", "", {}}));
  // Long addresses are split without recursion.
  const std::string long_url = "https://example.com/?q=" + std::string(1 << 20, 'a') + "#x";
  EXPECT_FALSE(navigation_allowed(long_url, kSub, kTargets));
  EXPECT_EQ(masked_url(long_url), "https://example.com/?q=***#***");
  EXPECT_TRUE(navigation_allowed("app://localhost/" + std::string(1 << 20, 'a'), kMain, kTargets));
}

TEST(NavigationGuard, TheSupportChatLoadsInAFrameOnlyNeverInTheWindow) {
  struct Case {
    const char* url;
    bool main, sub;
  };
  // Letter case and user info do not change the origin, so those rows still load in a frame. Plain
  // http, port 8443 and a longer host name do change it. The allowed address inside another site's
  // query is never looked at, and without a scheme there is no origin.
  const Case cases[] = {
      {"https://chat.example.test/widget/frame.html?widget-id=w-1", false, true},
      {"HTTPS://Chat.Example.TEST/x", false, true},
      {"https://user@chat.example.test/x", false, true},
      {"http://chat.example.test/x", false, false},
      {"https://chat.example.test:8443/x", false, false},
      {"https://chat.example.test.evil/x", false, false},
      {"https://evil.test/?r=https://chat.example.test", false, false},
      {"chat.example.test/x", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(navigation_allowed(c.url, kMain, kTargets), c.main) << c.url;
    EXPECT_EQ(navigation_allowed(c.url, kSub, kTargets), c.sub) << c.url;
    // Before the frame is known the chat passes, to be judged again with its frame.
    EXPECT_EQ(navigation_allowed(c.url, kUnknown, kTargets), c.sub) << c.url;
  }
  // No chat configured: no frame origin at all.
  EXPECT_FALSE(navigation_allowed("https://chat.example.test/x", kSub,
                                  NavigationTargets{"app", "localhost", "", {""}}));
}

TEST(NavigationGuard, LogLineKeepsTheShapeAndMasksSecrets) {
  // Keys stay readable while values go, even empty ones: "a=" becomes "a=***". The host is
  // lowered, but the path keeps its bytes apart from escaped controls.
  const std::pair<const char*, const char*> cases[] = {
      {"https://example.com/a/b", "https://example.com/a/b"},
      {"https://Example.COM:8443/p?code=abc123&state=xyz",
       "https://example.com:8443/p?code=***&state=***"},
      {"https://user:pw@example.com/", "https://example.com/"},
      {"https://example.com/cb#access_token=t0k&expires=3600",
       "https://example.com/cb#access_token=***&expires=***"},
      {"https://example.com/?eyJhbGciOi", "https://example.com/?***"},
      {"https://example.com/x?a=&&b", "https://example.com/x?a=***&&***"},
      {"https://example.com/a\r\nWARN forged", "https://example.com/a\\r\\nWARN forged"},
      {"https://example.com/\x1b[2J\x1b]0;x\x07", "https://example.com/\\x1b[2J\\x1b]0;x\\x07"},
      {"about:blank", "about:blank"},
  };
  for (const auto& [url, masked] : cases) EXPECT_EQ(masked_url(url), masked) << url;
  // The length is given because a plain C string would end at the NUL: 20 characters up to the
  // last slash, then "a", NUL and "b" make 23. The table above holds C strings, so this case
  // stands apart.
  EXPECT_EQ(masked_url(std::string("https://example.com/a\0b", 23)), "https://example.com/a\\x00b");
  EXPECT_EQ(blocked_navigation_line("https://example.com/?t=1"),
            "[nav-guard] navegação bloqueada: https://example.com/?t=***");
}

}  // namespace
}  // namespace vorn::shell
