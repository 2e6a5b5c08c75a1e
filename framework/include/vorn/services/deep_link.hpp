#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vorn/service.hpp"

namespace vorn {

// "deep-link": only a list of exactly two entries counts, the program's path
// and one URL of a configured scheme; it becomes the current link and the page
// hears "deep-link://new-url" with [url].
class DeepLinkService : public Service {
 public:
  DeepLinkService();
  void initialize(App& app, const Json& settings) override;
  // The arguments of a launch, program path first.
  void handle_args(App& app, const std::vector<std::string>& args);
  const std::optional<std::string>& current() const { return current_; }

 private:
  std::vector<std::string> schemes_;
  std::optional<std::string> current_;
};

std::unique_ptr<Service> make_deep_link_service();

// The scheme of a well-formed absolute URL, lower case; nothing otherwise.
std::optional<std::string> url_scheme(std::string_view text);

}  // namespace vorn
