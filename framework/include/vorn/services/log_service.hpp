#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "vorn/log.hpp"
#include "vorn/service.hpp"

namespace vorn {

// "log": records at `level` or more severe go to one file in the per-user log
// folder (nothing to the console or the page). Line ends inside a message are
// escaped so one record is one line.
class LogService : public Service {
 public:
  explicit LogService(LogLevel level);
  ~LogService() override;
  void initialize(App& app, const Json& settings) override;
  void write(LogLevel level, std::string_view target, std::string_view message);
  bool enabled(LogLevel level) const { return level >= level_; }
  std::filesystem::path file() const { return file_; }

 private:
  struct Sink;
  LogLevel level_;
  std::filesystem::path file_;
  std::unique_ptr<Sink> sink_;
};

std::unique_ptr<Service> make_log_service(LogLevel level = LogLevel::Info);

// "\r" and "\n" written as the two-character escapes, other control bytes as
// "\xHH", "\\" doubled.
std::string escape_line_ends(std::string_view text);

}  // namespace vorn
