#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "vorn/service.hpp"

namespace vorn {

// "event": the page's listeners, per window, and emissions to them.
class EventService : public Service {
 public:
  EventService();
  void emit(App& app, std::string_view event, const Json& payload,
            std::string_view only_window = {});
  void forget_window(const std::string& label);

 private:
  struct Listener {
    std::int64_t id;
    std::int64_t handler;
  };
  // window label -> event name -> listeners
  std::map<std::string, std::map<std::string, std::vector<Listener>, std::less<>>, std::less<>>
      listeners_;
  std::int64_t next_id_ = 1;
};

// Event names: letters, digits, "-", "/", ":" and "_".
bool valid_event_name(std::string_view name);

}  // namespace vorn
