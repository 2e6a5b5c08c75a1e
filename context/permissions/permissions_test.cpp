/*
 * Checks the page's command grants from three sides: the shape of the whole table, the number of
 * keys per service, and the answers `allows` gives for single calls. Each test builds its own
 * table, so they share no state and can run in any order. Adding or removing a grant means
 * changing both the total in the first test and the service's count in the second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "command_permissions.hpp"

namespace vorn::context {
namespace {

TEST(CommandPermissions, GrantsTheWholeSetToMainAtTheLocalOriginOnly) {
  const auto table = build_command_permission_table();
  EXPECT_EQ(table.allowed.size(), 153u);
  EXPECT_TRUE(table.denied.empty());
  EXPECT_TRUE(table.command_scopes.empty());
  for (const auto& [key, grants] : table.allowed) {
    EXPECT_TRUE(key.starts_with("plugin:")) << key;
    // Stops the test here on a mismatch, because the lines below index `grants[0]`.
    ASSERT_EQ(grants.size(), 1u) << key;
    EXPECT_EQ(grants[0].context, ExecutionContext::Local);
    EXPECT_EQ(grants[0].windows, std::vector<std::string>{"main"});
    EXPECT_TRUE(grants[0].webviews.empty());
    EXPECT_FALSE(grants[0].scope);
  }
  ASSERT_EQ(table.global_scopes.size(), 1u);
  const auto& fs = table.global_scopes.at("fs");
  // Two patterns, one for the home folder itself and one for what lies below it. `$HOME` is
  // compared as written: the table holds it unexpanded.
  EXPECT_EQ(fs.allow, (std::vector<Json>{{{"path", "$HOME"}}, {{"path", "$HOME/**"}}}));
  EXPECT_TRUE(fs.deny.empty());
}

// The counts add up to 153, the total the first test expects, so a key of a service not listed
// here would break one of the two.
TEST(CommandPermissions, CountsPerService) {
  const auto table = build_command_permission_table();
  const std::pair<std::string, size_t> expected[] = {
      {"app", 8},       {"event", 4},  {"image", 5},   {"menu", 22},         {"path", 8},
      {"resources", 1}, {"tray", 12},  {"webview", 4}, {"window", 30},       {"deep-link", 1},
      {"dialog", 3},    {"fs", 17},    {"log", 1},     {"notification", 16}, {"process", 2},
      {"shell", 1},     {"store", 14}, {"updater", 4}, {"window-state", 0}};
  for (const auto& [service, count] : expected) {
    // The closing bar keeps services with a common start apart: `plugin:window|` does not match a
    // `plugin:window-state|` key, which is counted under its own entry with 0.
    const std::string prefix = "plugin:" + service + "|";
    EXPECT_EQ(static_cast<size_t>(
                  std::count_if(table.allowed.begin(), table.allowed.end(),
                                [&](const auto& e) { return e.first.starts_with(prefix); })),
              count)
        << service;
  }
}

// The refused `store|get` calls each change one thing about the granted first one: the label, its
// case, a `*` in it, the origin, or a space after the key. Keys and labels must therefore match
// exactly.
TEST(CommandPermissions, RefusesOtherWindowsRemotePagesAndUngrantedKeys) {
  const auto table = build_command_permission_table();
  const struct {
    const char* key;
    const char* label;
    bool local;
    bool allowed;
  } calls[] = {
      {"plugin:store|get", "main", true, true},
      {"plugin:store|get", "other", true, false},
      {"plugin:store|get", "main", false, false},
      {"plugin:store|get", "Main", true, false},
      {"plugin:store|get", "main*", true, false},
      {"plugin:window|show", "main", true, false},
      {"plugin:window|set_focus", "main", true, false},
      {"plugin:window|unminimize", "main", true, false},
      {"plugin:window|request_user_attention", "main", true, true},
      {"plugin:fs|read_file", "main", true, true},
      {"plugin:fs|read_text_file", "main", true, false},
      {"plugin:shell|execute", "main", true, false},
      {"plugin:deep-link|register", "main", true, false},
      {"plugin:window-state|save_window_state", "main", true, false},
      {"plugin:store|get ", "main", true, false},
  };
  for (const auto& c : calls) {
    EXPECT_EQ(table.allows(c.key, c.label, c.label, c.local), c.allowed)
        << c.key << " from " << c.label << (c.local ? " local" : " remote");
  }
}

}  // namespace
}  // namespace vorn::context
