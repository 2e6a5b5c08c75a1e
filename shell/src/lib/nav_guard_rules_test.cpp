#include <gtest/gtest.h>

#include "nav_guard_rules.hpp"

namespace vorn::shell {
namespace {

const NavigationTargets kTargets{"app", "localhost", "http://127.0.0.1:5174"};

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
  for (const auto frame : {NavigationFrame::Any, NavigationFrame::Top}) {
    for (const auto& [url, allowed] : cases)
      EXPECT_EQ(navigation_allowed(url, kTargets, frame), allowed) << url;
    EXPECT_FALSE(navigation_allowed("http://127.0.0.1:5174/",
                                    NavigationTargets{"app", "localhost", ""}, frame));
  }
  // Long addresses are split without recursion.
  const std::string long_url = "https://example.com/?q=" + std::string(1 << 20, 'a') + "#x";
  EXPECT_FALSE(navigation_allowed(long_url, kTargets, NavigationFrame::Any));
  EXPECT_EQ(masked_url(long_url), "https://example.com/?q=***#***");
  EXPECT_TRUE(navigation_allowed("app://localhost/" + std::string(1 << 20, 'a'), kTargets,
                                 NavigationFrame::Top));
}

TEST(NavigationGuard, LetsTheSupportChatIntoAFrameButNeverTheWindow) {
  const NavigationTargets targets{"app", "localhost", "", "https://chat.example:8443"};
  struct Case {
    const char* url;
    bool in_frame;
  };
  const Case cases[] = {
      {"https://chat.example:8443/widget/frame.html#widget-id=1", true},
      {"HTTPS://Chat.Example:8443/x?y=1", true},
      {"https://chat.example/widget/frame.html", false},
      {"http://chat.example:8443/", false},
      {"https://chat.example:8443.evil.test/", false},
      {"https://evil@chat.example:8443/", true},
      {"https://other.example:8443/", false},
      {"app://localhost/index.html", true},
      {"about:blank", false},
  };
  for (const auto& [url, in_frame] : cases) {
    EXPECT_EQ(navigation_allowed(url, targets, NavigationFrame::Any), in_frame) << url;
    const bool local = std::string_view(url).starts_with("app:");
    EXPECT_EQ(navigation_allowed(url, targets, NavigationFrame::Top), local) << url;
  }
  EXPECT_FALSE(navigation_allowed("https://chat.example:8443/",
                                  NavigationTargets{"app", "localhost", ""}, NavigationFrame::Any));
}

TEST(NavigationGuard, LogLineKeepsTheShapeAndMasksSecrets) {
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
  EXPECT_EQ(masked_url(std::string("https://example.com/a\0b", 23)), "https://example.com/a\\x00b");
  EXPECT_EQ(blocked_navigation_line("https://example.com/?t=1"),
            "[nav-guard] navegação bloqueada: https://example.com/?t=***");
}

}  // namespace
}  // namespace vorn::shell
