/*
 * Drives the bridge between page and application through a headless window. A page message is
 * parsed, checked against the permissions, passed to a service or to the application's command
 * handler, and answered once under its own id. Most tests build an app with `declared()`, run it
 * in a temporary folder and talk to its main window from inside the `run_app` callback. Answers
 * may come from another thread, so tests that send raw messages pump the backend until one has
 * arrived. The remaining tests cover events sent to page listeners and the scripts put into the
 * page.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "bridge.hpp"
#include "test_support.hpp"
#include "vorn/services/deep_link.hpp"
#include "vorn/services/log_service.hpp"

namespace vorn {
namespace {

using testing_support::main_window;
using testing_support::run_app;
using testing_support::TempDir;

// Gives the tests one command that answers directly and one that is registered as asynchronous, so
// both ways of answering are exercised. `echo` hands its arguments back, which shows what reached
// the command after parsing.
class TestService : public Service {
 public:
  TestService() : Service("test") {
    command("echo", [](CommandCall& call) -> Json { return call.args; });
    async_command("slow", [](CommandCall& call) -> Json {
      return Json{{"main_thread", false}, {"text", args::text(call, "text")}};
    });
  }
};

Builder declared() {
  Builder b;
  b.service(std::make_unique<TestService>());
  b.service(make_deep_link_service());
  b.service(make_log_service());
  return b;
}

// The framework's part of the shared fixtures: service keys and the channel's
// own refusals. The application's native commands are replayed by the shell.
TEST(Bridge, SharedFixturesGetTheirAnswers) {
  // Counts the fixtures that were really replayed, since the filter below may skip files.
  std::size_t ran = 0;
  for (const auto& entry : std::filesystem::directory_iterator(VORN_BRIDGE_FIXTURES)) {
    std::ifstream in(entry.path());
    const Json fixture = Json::parse(in);
    const Json& request = fixture["request"];
    const bool service_key =
        request["cmd"].is_string() && request["cmd"].get<std::string>().starts_with("plugin:");
    const bool not_found = fixture["answer"].value("error", "").ends_with(" not found");
    // A fixture is replayed when one of three things holds: its command starts with `plugin:`, its
    // expected error ends in ` not found`, or its `args` is not an object. A native command with
    // proper arguments and a real answer is skipped, because no handler for it is installed here.
    if (!service_key && !not_found && request["args"].is_object()) continue;
    ++ran;
    // Each fixture gets its own folder and app, so no answer can depend on the fixtures before it
    // or on directory order.
    TempDir dir;
    Builder builder = declared();
    run_app(builder, dir, [&](App& app) {
      HeadlessWindow& w = main_window(app);
      std::optional<std::string> answer;
      w.page_message(fixture["request"].dump(), [&](std::string a) { answer = std::move(a); });
      // The answer may be delivered later by the loop, so the loop is pumped until it is there;
      // reading `answer` right after `page_message` could find it empty.
      dynamic_cast<HeadlessBackend&>(app.backend()).pump_until([&] { return answer.has_value(); });
      EXPECT_EQ(Json::parse(*answer), fixture["answer"]) << entry.path().filename();
    });
  }
  // The folder holds ten fixtures of the framework's own: an empty or moved
  // folder must not pass.
  EXPECT_GE(ran, 10u);
}

// Every request that carried an id is answered under it, whatever fails later.
TEST(Bridge, ARequestThatFailsToParseIsAnsweredUnderItsId) {
  TempDir dir;
  Builder builder = declared();
  run_app(builder, dir, [](App& app) {
    HeadlessWindow& w = main_window(app);
    const std::pair<std::string, std::string> cases[] = {
        {R"({"id":3,"cmd":"plugin:test|echo","args":{"t":"\ud800"}})",
         "invalid request: not a JSON object"},
        {R"({"id":4,"cmd":"plugin:test|echo","args":{"t":"\udc00x"}})",
         "invalid request: not a JSON object"},
        {R"({"id":5,"cmd":"plugin:test|echo","args":)" + std::string(100, '[') +
             std::string(100, ']') + "}",
         "invalid request: nested deeper than 64 levels"},
        {R"({"id":6,"cmd":"plugin:test|echo","args":{)", "invalid request: not a JSON object"},
    };
    for (const auto& [request, error] : cases) {
      std::optional<std::string> answer;
      w.page_message(request, [&](std::string a) { answer = std::move(a); });
      dynamic_cast<HeadlessBackend&>(app.backend()).pump_until([&] { return answer.has_value(); });
      const Json reply = Json::parse(*answer);
      // Takes the id out of the request text: `{"id":` is six characters long, so position 6 holds
      // the digit. This works only while the id comes first and has a single digit.
      EXPECT_EQ(reply["id"], Json::parse(request.substr(6, 1))) << request;
      EXPECT_EQ(reply["error"], error) << request;
    }
    // Nesting up to the limit is still a request.
    Json nested = 1;
    // Sixty arrays plus the `args` object and the request object around them make 62 levels, just
    // under the limit of 64.
    for (int i = 0; i < 60; ++i) nested = Json::array({nested});
    EXPECT_EQ(w.invoke("plugin:test|echo", {{"v", nested}})["ok"], true);
  });
}

TEST(Bridge, NativeCommandsGoToTheHandlerWithTheCaller) {
  TempDir dir;
  Builder builder = declared();
  std::thread::id main_thread = std::this_thread::get_id();
  // Returning true means the handler has taken the command and the reply will be answered, now or
  // later. Returning false leaves it unanswered here, and the page is told that the command was
  // not found.
  builder.command_handler([&](CommandCall& call) {
    if (call.name == "where") {
      call.reply.resolve(Json{{"window", call.caller.window_label},
                              {"origin", call.caller.origin_url},
                              {"local", call.caller.local_origin}});
      return true;
    }
    if (call.name == "later") {
      // The call is captured by value because the handler returns before the job has to finish,
      // and the copy must still be able to answer. The value sent is true only when the job ran
      // off the main thread.
      call.app->spawn([call, main_thread]() mutable {
        call.reply.resolve(std::this_thread::get_id() != main_thread);
      });
      return true;
    }
    if (call.name == "strict") {
      // The flag's value is not used; the call is there for its check. A missing or non-boolean
      // `forward` turns into the error answer, and the `resolve` below does not decide the
      // outcome.
      args::flag(call, "forward");
      call.reply.resolve(nullptr);
      return true;
    }
    return false;
  });
  run_app(builder, dir, [](App& app) {
    HeadlessWindow& w = main_window(app);
    EXPECT_EQ(
        w.invoke("where"),
        (Json{{"id", 1},
              {"ok", true},
              {"value", {{"window", "main"}, {"origin", "app://localhost/"}, {"local", true}}}}));
    EXPECT_EQ(w.invoke("later")["value"], true);
    EXPECT_EQ(w.invoke("strict", {{"back", true}})["error"],
              "invalid args `forward` for command `strict`: command strict missing required key "
              "forward");
    EXPECT_EQ(w.invoke("strict", {{"forward", 1}})["error"],
              "invalid args `forward` for command `strict`: invalid type: integer `1`, expected a "
              "boolean");
    // Command names are compared exactly, so `Where` does not reach the `where` branch and the
    // handler returns false.
    EXPECT_EQ(w.invoke("Where")["error"], "Command Where not found");
  });
}

TEST(Bridge, ServiceKeysAreCheckedAgainstThePermissionTable) {
  TempDir dir;
  Builder builder = declared();
  run_app(builder, dir, [](App& app) {
    HeadlessWindow& w = main_window(app);
    EXPECT_EQ(w.invoke("plugin:test|echo", {{"a", 1}})["value"], (Json{{"a", 1}}));
    EXPECT_EQ(w.invoke("plugin:test|slow", {{"text", "x"}})["value"]["text"], "x");
    // A failure inside an asynchronous command body is still reported to the page as an ordinary
    // error.
    EXPECT_EQ(w.invoke("plugin:test|slow", {})["error"],
              "invalid args `text` for command `slow`: command slow missing required key text");
    // Granted, but the service has no such command.
    EXPECT_EQ(w.invoke("plugin:test|missing")["error"], "Command plugin:test|missing not found");
    // Not granted, although the service has it.
    EXPECT_EQ(w.invoke("plugin:deep-link|register")["error"],
              "Command plugin:deep-link|register not allowed by ACL");
    // The same granted key from a page that is not the embedded one.
    w.set_url("https://example.com/");
    // The same key was answered at the start of this test; only the page's address has changed
    // since, so the refusal comes from the origin.
    EXPECT_EQ(w.invoke("plugin:test|echo")["error"], "Command plugin:test|echo not allowed by ACL");
  });
}

TEST(Bridge, AnswersOnceEvenWhenABodyAnswersTwice) {
  std::vector<std::string> sent;
  Reply reply([&](bool ok, Json v) { sent.push_back(std::to_string(ok) + v.dump()); });
  reply.resolve(1);
  reply.reject("late");
  // The text is `1` for ok followed by the dumped value `1`. Had the late `reject` got through, a
  // second entry `0"late"` would follow.
  EXPECT_EQ(sent, std::vector<std::string>{"11"});
}

TEST(Events, ListenersInThePageHearEmissions) {
  TempDir dir;
  Builder builder = declared();
  run_app(builder, dir, [](App& app) {
    HeadlessWindow& w = main_window(app);
    // The number 42 is the page's callback and the returned id names the subscription; emissions
    // carry both, and `unlisten` needs the id.
    const Json id = w.invoke("plugin:event|listen", {{"event", "ping"}, {"handler", 42}})["value"];
    app.emit("ping", Json{{"n", 1}});
    ASSERT_FALSE(w.evaluated_scripts().empty());
    EXPECT_EQ(
        w.evaluated_scripts().back(),
        run_callback_script(42, Json{{"event", "ping"}, {"id", id}, {"payload", {{"n", 1}}}}));
    w.invoke("plugin:event|unlisten", {{"event", "ping"}, {"eventId", id}});
    const auto before = w.evaluated_scripts().size();
    app.emit("ping", nullptr);
    // An unchanged script count shows that nothing was sent to the page after `unlisten`.
    EXPECT_EQ(w.evaluated_scripts().size(), before);
    // An event name containing a space is refused.
    EXPECT_EQ(w.invoke("plugin:event|listen", {{"event", "a b"}, {"handler", 1}})["ok"], false);
  });
}

TEST(Bridge, PageScriptCarriesTheWindowLabel) {
  const std::string script = bridge_page_script("main");
  EXPECT_NE(script.find("windowLabel: \"main\""), std::string::npos);
  EXPECT_NE(script.find("vorn-ipc:request"), std::string::npos);
  EXPECT_NE(bridge_forwarder_script().find("messageHandlers.vorn"), std::string::npos);
}

}  // namespace
}  // namespace vorn
