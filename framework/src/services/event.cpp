/*
 * Lets pages subscribe to named events and delivers emissions to them as script calls. listen
 * files a callback number under the calling window's label and the event name, and emit walks that
 * table, builds one script per window and evaluates it there. The commands emit and emit_to end in
 * the same method, the latter with a window label to narrow it.
 */
#include "services/event.hpp"

#include <algorithm>
#include <cctype>

#include "bridge.hpp"
#include "vorn/app.hpp"

namespace vorn {

bool valid_event_name(std::string_view name) {
  // Taking the character as unsigned matters: std::isalnum has undefined behaviour for negative
  // char values.
  return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '/' || c == ':' || c == '_';
  });
}

namespace {

std::string event_arg(const CommandCall& call) {
  std::string event = args::text(call, "event");
  if (!valid_event_name(event)) {
    throw invalid_args("event", call.name,
                       "event names may hold only letters, digits, `-`, `/`, `:` and `_`");
  }
  return event;
}

}  // namespace

EventService::EventService() : Service("event") {
  command("listen", [this](CommandCall& call) -> Json {
    const std::string event = event_arg(call);
    const Json& handler = args::required(call, "handler");
    if (!handler.is_number_integer()) {
      throw invalid_args("handler", call.name, args::type_mismatch(handler, "i64"));
    }
    // One counter serves all windows and events, so an id is not handed out twice: the first
    // listen returns 1, the next 2.
    const std::int64_t id = next_id_++;
    listeners_[call.caller.window_label][event].push_back(
        Listener{id, handler.get<std::int64_t>()});
    return id;
  });
  command("unlisten", [this](CommandCall& call) -> Json {
    const std::string event = event_arg(call);
    const Json& id = args::required(call, "eventId");
    if (!id.is_number_integer()) {
      throw invalid_args("eventId", call.name, args::type_mismatch(id, "i64"));
    }
    auto window = listeners_.find(call.caller.window_label);
    // Removing a listener that is not there is no error. The search stays within the calling
    // window, so a page cannot remove another window's listener by its id.
    if (window == listeners_.end()) return nullptr;
    auto list = window->second.find(event);
    if (list == window->second.end()) return nullptr;
    std::erase_if(list->second, [&](const Listener& l) { return l.id == id.get<std::int64_t>(); });
    return nullptr;
  });
  command("emit", [this](CommandCall& call) -> Json {
    const std::string event = event_arg(call);
    Json payload = call.args.contains("payload") ? call.args["payload"] : Json(nullptr);
    emit(*call.app, event, payload);
    return nullptr;
  });
  command("emit_to", [this](CommandCall& call) -> Json {
    const std::string event = event_arg(call);
    const Json& target = args::required(call, "target");
    std::string label;
    // Both "main" and {"label": "main"} name the window main.
    if (target.is_string()) {
      label = target.get<std::string>();
    } else if (target.is_object() && target.contains("label") && target["label"].is_string()) {
      label = target["label"].get<std::string>();
    } else {
      throw invalid_args("target", call.name, args::type_mismatch(target, "a window label"));
    }
    Json payload = call.args.contains("payload") ? call.args["payload"] : Json(nullptr);
    emit(*call.app, event, payload, label);
    return nullptr;
  });
}

void EventService::emit(App& app, std::string_view event, const Json& payload,
                        std::string_view only_window) {
  for (auto& [label, events] : listeners_) {
    if (!only_window.empty() && label != only_window) continue;
    auto list = events.find(event);
    // unlisten can leave an empty list behind, which would otherwise lead to evaluating an empty
    // script.
    if (list == events.end() || list->second.empty()) continue;
    Window* window = app.window(label);
    // Without a window under this label there is nowhere to run the script.
    if (window == nullptr) continue;
    std::string script;
    for (const Listener& l : list->second) {
      script += run_callback_script(
          l.handler, Json{{"event", std::string(event)}, {"id", l.id}, {"payload", payload}});
    }
    window->evaluate_script(script);
  }
}

// Without this a new window under the same label would inherit the old page's listeners.
void EventService::forget_window(const std::string& label) { listeners_.erase(label); }

}  // namespace vorn
