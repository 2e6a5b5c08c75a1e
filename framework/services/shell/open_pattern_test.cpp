/*
 * Checks which texts may be opened and what is left of a mail link afterwards. One sample pattern
 * runs against a table of accepted and refused texts, then against texts around and far beyond the
 * length limit. The path test and the attachment filter are checked on their own, without a
 * pattern.
 */
#include <gtest/gtest.h>

#include "open_pattern.hpp"

namespace vorn::services::shell {
namespace {

constexpr const char* kPattern =
    R"(((mailto:\w+)|(tel:\w+)|(https?://\w+)|(/)|([a-zA-Z]:[\\/])).+)";

TEST(OpenPattern, AcceptsAndRefusesAsConfigured) {
  const OpenPattern pattern(kPattern);
  const std::pair<const char*, bool> cases[] = {
      {"https://example.com/a?b=c", true},
      {"http://localhost:8787", true},
      {"mailto:someone@example.com", true},
      {"tel:5511999999999", true},
      {"/home/user/Downloads", true},
      {"C:\\Users\\a\\b.pdf", true},
      {"d:/x", true},
      {"/", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.com", false},
      {"https://", false},
      {"https://-x", false},
      {"mailto:", false},
      {"tel:+55", false},
      {"Downloads/file.txt", false},
      {"", false},
      {" https://example.com", false},
      {"xhttps://example.com", false},
      {"HTTPS://example.com", false},
      {"C:", false},
  };
  for (const auto& [text, accepted] : cases) EXPECT_EQ(pattern.matches(text), accepted) << text;
  // The explicit length of 11 carries the NUL and the "b" after it; a plain literal would end at
  // the NUL.
  EXPECT_FALSE(pattern.matches(std::string_view("https://a\0b", 11)));
}

TEST(OpenPattern, AVeryLongTextIsRefusedWithoutExhaustingTheStack) {
  const OpenPattern pattern(kPattern);
  const std::string head = "https://example.com/";
  // The head has 20 characters, so 8172 more reach exactly 8192, the longest text still tried. The
  // next line has 8212.
  EXPECT_TRUE(pattern.matches(head + std::string(kMaxOpenLength - head.size(), 'a')));
  EXPECT_FALSE(pattern.matches(head + std::string(kMaxOpenLength, 'a')));
  EXPECT_FALSE(pattern.matches(head + std::string(40000, 'a')));
  EXPECT_FALSE(pattern.matches(head + std::string(1 << 20, 'a')));
}

TEST(OpenPattern, TellsPathsFromUrls) {
  EXPECT_TRUE(looks_like_path("/home/u"));
  EXPECT_TRUE(looks_like_path("C:\\x"));
  EXPECT_FALSE(looks_like_path("https://x"));
  EXPECT_FALSE(looks_like_path("mailto:a"));
}

}  // namespace
}  // namespace vorn::services::shell

namespace vorn::services::shell {
namespace {

// Parameter names match in either case but must match whole, so "attachments=" stays.
TEST(OpenPattern, MailLinksLoseTheirAttachments) {
  const std::pair<const char*, const char*> cases[] = {
      {"mailto:a@b.c", "mailto:a@b.c"},
      {"mailto:a@b.c?attach=/etc/passwd", "mailto:a@b.c"},
      {"MAILTO:a@b.c?subject=x&ATTACH=%2Fetc&attachment=y&body=z", "MAILTO:a@b.c?subject=x&body=z"},
      {"mailto:a@b.c?attachments=1", "mailto:a@b.c?attachments=1"},
      {"https://x.example/?attach=1", "https://x.example/?attach=1"},
  };
  for (const auto& [url, opened] : cases) EXPECT_EQ(without_attachments(url), opened) << url;
}

}  // namespace
}  // namespace vorn::services::shell
