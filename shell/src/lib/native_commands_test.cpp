/*
 * Tests how a command name and its JSON arguments become a native command, and what that command
 * answers when it runs against a desktop. Decoding has three outcomes: an empty result for an
 * unknown name, a thrown Rejection for bad arguments, or a command ready to run. The rejection
 * helper stops after decoding and hands back the error text, while the answer helper goes on to
 * run the command on a FakeDesktop. That fake keeps a record of the calls it gets, so the tests
 * check what was asked of the desktop as well as the answer.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "native_commands.hpp"

namespace vorn::shell {
namespace {

using json = vorn::Json;

// The reply callback drops whatever it is given, so a test sees a result only through a return
// value or a thrown Rejection.
CommandCall call_of(std::string_view name, const json& args) {
  return CommandCall{std::string(name), args, {}, nullptr, vorn::Reply([](bool, json) {})};
}

// Stands in for the real desktop: answers come from fields a test can preset, and requests are
// appended to vectors in call order. The records are not cleared between calls, so a test that
// counts them needs a fresh object or must count from the start.
class FakeDesktop : public DesktopFacilities {
 public:
  // Lower case on purpose: the lookup below compares exactly, so a scheme passed on as "SPOTIFY"
  // would find no handler.
  std::vector<std::string> handlers{"spotify", "ms-settings", "slack"};
  std::vector<std::string> queried, opened, revealed;
  // The answer of both open_url and reveal_in_file_manager. False plays a program that would not
  // start; the attempt is still recorded.
  bool starts = true;
  // Milliseconds since the last input; empty means the desktop cannot tell, which is not the same
  // as 0.
  std::optional<std::uint32_t> idle;

  bool scheme_has_handler(std::string_view scheme) override {
    // Recorded before the search, so a scheme without a handler also leaves a trace and a test can
    // tell "asked and refused" from "never asked".
    queried.emplace_back(scheme);
    return std::find(handlers.begin(), handlers.end(), scheme) != handlers.end();
  }
  bool open_url(std::string_view url) override {
    opened.emplace_back(url);
    return starts;
  }
  bool reveal_in_file_manager(std::string_view path) override {
    revealed.emplace_back(path);
    return starts;
  }
  std::optional<std::uint32_t> idle_millis() override { return idle; }
  std::vector<std::optional<std::string>> badges;
  bool set_badge(const std::optional<std::string>& label) override {
    badges.push_back(label);
    return true;
  }
};

// Only a throw counts as a rejection here. An unknown name decodes to an empty result without
// throwing, so it would also give "accepted".
std::string rejection(std::string_view name, const json& args) {
  try {
    decode_native_command(call_of(name, args));
  } catch (const vorn::Rejection& e) {
    return e.what();
  }
  return "accepted";
}

// For known names with valid arguments: a Rejection is not caught here and would escape into the
// calling test. The check is EXPECT_TRUE because the ASSERT macros work only in functions that
// return void.
json answer(std::string_view name, const json& args, FakeDesktop& desktop) {
  auto command = decode_native_command(call_of(name, args));
  EXPECT_TRUE(command) << name;
  return run_sync_command(*command, desktop);
}

// The five names decode with an empty object, so none of them has a required argument; for
// set_dock_badge this means the label may be left out.
TEST(NativeCommands, NamesMatchExactly) {
  for (const char* name :
       {"get_idle_seconds", "set_dock_badge", "play_notification_sound",
        "notification_permission_status", "request_native_notification_permission"}) {
    EXPECT_TRUE(decode_native_command(call_of(name, json::object()))) << name;
  }
  // Near misses give an empty result and do not throw. The last one shows that the name is settled
  // before the arguments are read: if the newline were ignored, the missing url would raise a
  // Rejection instead.
  for (const char* name : {"Get_idle_seconds", "get_idle_seconds ", "get_idle_second", "",
                           "plugin:store|get", "GET_IDLE_SECONDS", "open_native_url\n"}) {
    EXPECT_FALSE(decode_native_command(call_of(name, json::object()))) << name;
  }
}

// The messages are compared whole, so wording, quoting and key names are all part of the contract
// with the page.
TEST(NativeCommands, RejectsBadArgumentsWithTheExactText) {
  // Some rows pin down more than a type error. A bad list element is reported under the key of its
  // list, without an index. An array in place of the argument object counts as having no keys, and
  // of the two missing ones "back" is named first. The key is "threadId", so "thread_id" is
  // treated as missing. An integer 1 is not taken for a boolean, nor the string "90" for a number.
  const struct {
    const char* name;
    json args;
    const char* text;
  } cases[] = {
      {"set_dock_badge",
       {{"label", 5}},
       "invalid args `label` for command `set_dock_badge`: invalid type: integer `5`, expected a "
       "string"},
      {"set_nav_enabled",
       {{"back", true}},
       "invalid args `forward` for command `set_nav_enabled`: command set_nav_enabled missing "
       "required key forward"},
      {"set_nav_enabled",
       {{"back", "yes"}, {"forward", true}},
       "invalid args `back` for command `set_nav_enabled`: invalid type: string \"yes\", expected "
       "a boolean"},
      {"open_native_url", json::object(),
       "invalid args `url` for command `open_native_url`: command open_native_url missing "
       "required key url"},
      {"open_native_url",
       {{"url", nullptr}},
       "invalid args `url` for command `open_native_url`: invalid type: null, expected a string"},
      {"reveal_in_file_manager",
       {{"path", json::array()}},
       "invalid args `path` for command `reveal_in_file_manager`: invalid type: sequence, "
       "expected a string"},
      {"remove_delivered_notifications",
       {{"identifiers", {"a", 1}}},
       "invalid args `identifiers` for command `remove_delivered_notifications`: invalid type: "
       "integer `1`, expected a string"},
      {"remove_delivered_notifications",
       {{"identifiers", nullptr}},
       "invalid args `identifiers` for command `remove_delivered_notifications`: invalid type: "
       "null, expected a sequence"},
      {"send_chat_notification",
       {{"title", "t"}, {"body", "b"}, {"identifier", "i"}, {"threadId", "x"}},
       "invalid args `route` for command `send_chat_notification`: command "
       "send_chat_notification missing required key route"},
      {"send_chat_notification",
       {{"title", "t"}, {"body", "b"}, {"route", "/"}, {"identifier", "i"}, {"thread_id", "x"}},
       "invalid args `threadId` for command `send_chat_notification`: command "
       "send_chat_notification missing required key threadId"},
      {"set_titlebar_color",
       {{"r", "90"}, {"g", 25.5}, {"b", 128}, {"dark", true}},
       "invalid args `r` for command `set_titlebar_color`: invalid type: string \"90\", expected "
       "f64"},
      {"set_titlebar_color",
       {{"r", 90}, {"g", 25.5}, {"b", 128}},
       "invalid args `dark` for command `set_titlebar_color`: command set_titlebar_color missing "
       "required key dark"},
      {"set_titlebar_color",
       {{"r", 90}, {"g", 25.5}, {"b", 128}, {"dark", 1}},
       "invalid args `dark` for command `set_titlebar_color`: invalid type: integer `1`, "
       "expected a boolean"},
      {"set_titlebar_color",
       {{"r", 90}, {"g", {{"x", 1}}}, {"b", 128}, {"dark", true}},
       "invalid args `g` for command `set_titlebar_color`: invalid type: map, expected f64"},
      {"set_dock_badge",
       {{"label", 2.5}},
       "invalid args `label` for command `set_dock_badge`: invalid type: floating point `2.5`, "
       "expected a string"},
      {"set_nav_enabled", json::array({true, false}),
       "invalid args `back` for command `set_nav_enabled`: command set_nav_enabled missing "
       "required key back"},
  };
  // The dumped arguments identify the failing row, since several rows share one command name.
  for (const auto& c : cases) EXPECT_EQ(rejection(c.name, c.args), c.text) << c.args.dump();
}

// One desktop serves every call in this test, so the check at the end covers them all together.
TEST(NativeCommands, InertCommandsAnswerNullOrFalse) {
  FakeDesktop desktop;
  // An absent label, a null label and a text label are all valid. An unknown key such as "extra"
  // is ignored, and the colour parts may be whole or fractional numbers.
  const std::pair<const char*, json> null_answers[] = {
      {"set_dock_badge", json::object()},
      {"set_dock_badge", {{"label", nullptr}}},
      {"set_dock_badge", {{"label", "●"}}},
      {"set_nav_enabled", {{"back", true}, {"forward", false}, {"extra", 1}}},
      {"remove_delivered_notifications", {{"identifiers", json::array()}}},
      {"set_titlebar_color", {{"r", 90}, {"g", 25.5}, {"b", 128}, {"dark", true}}},
  };
  for (const auto& [name, args] : null_answers) EXPECT_EQ(answer(name, args, desktop), nullptr);
  // The empty route and threadId are accepted: a required string must be present, but it may be
  // empty.
  EXPECT_EQ(
      answer("send_chat_notification",
             {{"title", "t"}, {"body", "b"}, {"route", ""}, {"identifier", "i"}, {"threadId", ""}},
             desktop),
      false);
  // Null arguments do as well as an empty object for a command that needs none.
  EXPECT_EQ(answer("play_notification_sound", nullptr, desktop), false);
  EXPECT_TRUE(desktop.queried.empty() && desktop.opened.empty() && desktop.revealed.empty());
}

// The scheme is cut off and lowered for the handler lookup only. For "SPOTIFY:track:1" the desktop
// is asked about "spotify", and then "SPOTIFY:track:1" itself is opened.
TEST(NativeCommands, OpenNativeUrlOpensOnlyRegisteredApplicationSchemes) {
  // Refusals come at two stages. "figma" is a well-formed application scheme, so the desktop is
  // asked and says no. The web, file and script schemes, an empty scheme, and ones with "_" or "ö"
  // are turned down before any lookup. The bare words "spotify" and "slack" do have handlers here,
  // so only the missing colon can explain their refusal.
  const struct {
    const char* url;
    bool answer;
    const char* queried;  // nullptr: no desktop lookup
  } cases[] = {
      {"spotify:track:1", true, "spotify"},
      {"SPOTIFY:track:1", true, "spotify"},
      {"ms-settings:notifications", true, "ms-settings"},
      {"slack://channel?id=1", true, "slack"},
      {"figma://file/1", false, "figma"},  // no handler on this desktop
      {"https://example.com", false, nullptr},
      {"file:///etc/passwd", false, nullptr},
      {"javascript:alert(1)", false, nullptr},
      {"", false, nullptr},
      {":spotify", false, nullptr},
      {"my_app:x", false, nullptr},
      // No colon: a bare word is no URL (the opener would take it for a file).
      {"spotify", false, nullptr},
      {"slack", false, nullptr},
      {"tg", false, nullptr},
      {"spötify:x", false, nullptr},
  };
  for (const auto& c : cases) {
    // A new desktop for each row, so a recorded size of 1 means exactly one call made by this row.
    FakeDesktop desktop;
    EXPECT_EQ(answer("open_native_url", {{"url", c.url}}, desktop), c.answer) << c.url;
    if (c.queried) {
      // ASSERT rather than EXPECT, because the next line reads element 0 and must not run on an
      // empty vector.
      ASSERT_EQ(desktop.queried.size(), 1u) << c.url;
      EXPECT_EQ(desktop.queried[0], c.queried);
    } else {
      // A false answer alone would not prove this: the fake has no handler for "https" and would
      // refuse it as well.
      EXPECT_TRUE(desktop.queried.empty()) << c.url;
    }
    if (c.answer) {
      ASSERT_EQ(desktop.opened.size(), 1u);
      EXPECT_EQ(desktop.opened[0], c.url);  // unchanged, not lowered
    } else {
      EXPECT_TRUE(desktop.opened.empty()) << c.url;
    }
  }
  // The handler exists but the program does not start: the command passes on the opener's result,
  // not merely that a handler was found.
  FakeDesktop failing;
  failing.starts = false;
  EXPECT_EQ(answer("open_native_url", {{"url", "spotify:x"}}, failing), false);
}

// The path reaches the file manager unchanged, and the answer is whether that program started.
TEST(NativeCommands, RevealAnswersWhetherTheFileManagerStarted) {
  FakeDesktop desktop;
  EXPECT_EQ(answer("reveal_in_file_manager", {{"path", "/home/u/missing.pdf"}}, desktop), true);
  EXPECT_EQ(desktop.revealed, std::vector<std::string>{"/home/u/missing.pdf"});
  // The fake would still answer true at this point, so the refusal of an empty path comes from the
  // command itself.
  EXPECT_EQ(answer("reveal_in_file_manager", {{"path", ""}}, desktop), false);
  // From here a false answer comes from the fake, for a path that is otherwise accepted.
  desktop.starts = false;
  EXPECT_EQ(answer("reveal_in_file_manager", {{"path", "/home/u/a.pdf"}}, desktop), false);
}

// Milliseconds become fractional seconds: 12345 gives 12.345, where whole-number division would
// give 12.
TEST(NativeCommands, IdleSecondsKeepTheFractionAndSayWhenUnknown) {
  FakeDesktop desktop;
  // No idle time is set yet, and a negative number is how the page learns that it is unknown.
  EXPECT_LT(answer("get_idle_seconds", nullptr, desktop).get<double>(), 0.0);
  desktop.idle = 12345;
  EXPECT_DOUBLE_EQ(answer("get_idle_seconds", nullptr, desktop).get<double>(), 12.345);
  // Zero is a real reading, input just now. Code that tested the value instead of the optional
  // would report it as unknown.
  desktop.idle = 0;
  EXPECT_DOUBLE_EQ(answer("get_idle_seconds", nullptr, desktop).get<double>(), 0.0);
}

TEST(IdleSeconds, CoverTheWholeThirtyTwoBitClock) {
  // The X server counts input idleness on its 32-bit millisecond clock and
  // answers the wrapped difference; every value of that range, up to its top
  // (about 49.7 days), is a true, positive elapsed time.
  EXPECT_DOUBLE_EQ(idle_seconds(std::uint32_t{1296}), 1.296);
  // The clock wrapped between the last input and the reading: 1000 - 4294967000 modulo 4294967296
  // is 1296 milliseconds.
  EXPECT_DOUBLE_EQ(idle_seconds(std::uint32_t{1000u - 4294967000u}), 1.296);
  // Read as a signed 32-bit number this would be -1 millisecond, and a long idle time would look
  // like an unknown one.
  EXPECT_DOUBLE_EQ(idle_seconds(std::numeric_limits<std::uint32_t>::max()), 4294967.295);
  EXPECT_DOUBLE_EQ(idle_seconds(std::nullopt), -1.0);
}

}  // namespace
}  // namespace vorn::shell
