/*
 * Delivers the answer to a command and reads typed arguments out of its JSON. Reply keeps its sink
 * behind a shared State whose flag lets the first answer through and drops later ones. The readers
 * in args look a key up, check the JSON type and convert; on a mismatch they throw the Rejection
 * that invalid_args builds, which names both the key and the command.
 */
#include "vorn/command.hpp"

#include <atomic>

namespace vorn {

Rejection invalid_args(std::string_view key, std::string_view command, std::string_view reason) {
  std::string text = "invalid args `";
  text += key;
  text += "` for command `";
  text += command;
  text += "`: ";
  text += reason;
  return Rejection(text);
}

struct Reply::State {
  Sink sink;
  std::atomic<bool> answered{false};
};

// A default reply has a sink that discards the answer, so resolve and reject need no null check.
Reply::Reply() : Reply(Sink([](bool, Json) {})) {}

Reply::Reply(Sink sink) : state_(std::make_shared<State>()) { state_->sink = std::move(sink); }

void Reply::resolve(Json value) const {
  // exchange sets the flag and returns its old value in one step, so when two threads answer at
  // once a single one reaches the sink.
  if (state_->answered.exchange(true)) return;
  state_->sink(true, std::move(value));
}

void Reply::reject(std::string error) const {
  if (state_->answered.exchange(true)) return;
  state_->sink(false, Json(std::move(error)));
}

// Turns true when an answer is claimed, which can be before the sink has returned.
bool Reply::answered() const { return state_->answered.load(); }

namespace args {

// For the value 5 and the expectation "a string" the text is: invalid type: integer `5`, expected
// a string.
std::string type_mismatch(const Json& value, std::string_view expected) {
  std::string got;
  switch (value.type()) {
    case Json::value_t::null:
      got = "null";
      break;
    case Json::value_t::boolean:
      got = std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
      break;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      got = "integer `" + value.dump() + "`";
      break;
    case Json::value_t::number_float:
      got = "floating point `" + value.dump() + "`";
      break;
    case Json::value_t::string:
      got = "string " + value.dump();
      break;
    case Json::value_t::array:
      got = "sequence";
      break;
    default:
      got = "map";
      break;
  }
  return "invalid type: " + got + ", expected " + std::string(expected);
}

// The result refers into call.args, so it is valid only while the call lives and its args stay
// unchanged.
const Json& required(const CommandCall& call, std::string_view key) {
  if (call.args.is_object()) {
    auto it = call.args.find(key);
    if (it != call.args.end()) return *it;
  }
  throw invalid_args(key, call.name,
                     "command " + call.name + " missing required key " + std::string(key));
}

std::string text(const CommandCall& call, std::string_view key) {
  const Json& v = required(call, key);
  if (!v.is_string()) throw invalid_args(key, call.name, type_mismatch(v, "a string"));
  return v.get<std::string>();
}

// A missing key and an explicit null both mean no value, but a value of another type still throws.
std::optional<std::string> optional_text(const CommandCall& call, std::string_view key) {
  if (!call.args.is_object()) return std::nullopt;
  auto it = call.args.find(key);
  if (it == call.args.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) throw invalid_args(key, call.name, type_mismatch(*it, "a string"));
  return it->get<std::string>();
}

bool flag(const CommandCall& call, std::string_view key) {
  const Json& v = required(call, key);
  if (!v.is_boolean()) throw invalid_args(key, call.name, type_mismatch(v, "a boolean"));
  return v.get<bool>();
}

double number(const CommandCall& call, std::string_view key) {
  const Json& v = required(call, key);
  // Integers pass too: 3 is read as 3.0.
  if (!v.is_number()) throw invalid_args(key, call.name, type_mismatch(v, "f64"));
  return v.get<double>();
}

// The parser stores non-negative integers as unsigned, so both forms are checked in their own
// type. With min 0 and max 255, 300 fails the unsigned test against max and -1 fails the signed
// test against min.
std::int64_t integer(const Json& v, const CommandCall& call, std::string_view key, std::int64_t min,
                     std::int64_t max, std::string_view kind) {
  if (!v.is_number_integer()) throw invalid_args(key, call.name, type_mismatch(v, kind));
  // Unsigned values above the signed range are out of every range here.
  const bool in_range = v.is_number_unsigned()
                            ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(max)
                            : v.get<std::int64_t>() >= min && v.get<std::int64_t>() <= max;
  if (!in_range) {
    throw invalid_args(key, call.name,
                       "invalid value: integer `" + v.dump() + "`, expected " + std::string(kind));
  }
  return v.get<std::int64_t>();
}

std::int64_t integer(const CommandCall& call, std::string_view key, std::int64_t min,
                     std::int64_t max, std::string_view kind) {
  return integer(required(call, key), call, key, min, max, kind);
}

// One element that is not a string rejects the whole list; an empty array gives an empty vector.
std::vector<std::string> texts(const CommandCall& call, std::string_view key) {
  const Json& v = required(call, key);
  if (!v.is_array()) throw invalid_args(key, call.name, type_mismatch(v, "a sequence"));
  std::vector<std::string> out;
  for (const Json& item : v) {
    if (!item.is_string()) throw invalid_args(key, call.name, type_mismatch(item, "a string"));
    out.push_back(item.get<std::string>());
  }
  return out;
}

}  // namespace args
}  // namespace vorn
