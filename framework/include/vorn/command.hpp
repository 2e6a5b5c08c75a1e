#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "vorn/json.hpp"

namespace vorn {

class App;

// Who sent a call; filled by the channel, never read from the arguments.
struct CallerInfo {
  std::string window_label;  // "main"
  std::string webview_label;
  std::string origin_url;     // the calling page's address
  bool local_origin = false;  // the page is served by the asset protocol
};

// Thrown by a command body to reject the call with this text.
class Rejection : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "invalid args `key` for command `name`: reason"
Rejection invalid_args(std::string_view key, std::string_view command, std::string_view reason);

// Answers one call exactly once, from any thread; later answers are ignored.
// The answer travels to the page on the main thread.
class Reply {
 public:
  using Sink = std::function<void(bool ok, Json value_or_error)>;
  Reply();  // answers nowhere
  explicit Reply(Sink sink);
  void resolve(Json value) const;
  void reject(std::string error) const;
  bool answered() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

// A call of the page as the command handler and service commands see it.
// Copyable: an asynchronous command keeps a copy and answers later.
struct CommandCall {
  std::string name;  // "get_idle_seconds" or, for services, the command part
  Json args;         // always an object
  CallerInfo caller;
  App* app = nullptr;
  Reply reply;
};

// The application's command slot: answers (or starts answering) and returns
// true, or returns false when the name is none of its commands; the channel
// then rejects with "Command NAME not found".
using CommandHandler = std::function<bool(CommandCall& call)>;

// Argument readers with the channel's rejection texts.
namespace args {
// The value of a required key; rejects "command NAME missing required key KEY".
const Json& required(const CommandCall& call, std::string_view key);
std::string text(const CommandCall& call, std::string_view key);
std::optional<std::string> optional_text(const CommandCall& call, std::string_view key);
bool flag(const CommandCall& call, std::string_view key);
double number(const CommandCall& call, std::string_view key);
// An integer within [min, max]; `kind` names the range in the refusal ("u16").
std::int64_t integer(const Json& value, const CommandCall& call, std::string_view key,
                     std::int64_t min, std::int64_t max, std::string_view kind);
std::int64_t integer(const CommandCall& call, std::string_view key, std::int64_t min,
                     std::int64_t max, std::string_view kind);
std::vector<std::string> texts(const CommandCall& call, std::string_view key);
// "invalid type: <json kind>, expected <what>"
std::string type_mismatch(const Json& value, std::string_view expected);
}  // namespace args

}  // namespace vorn
