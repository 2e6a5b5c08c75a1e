#include "vorn/log.hpp"

namespace vorn {

std::optional<LogLevel> log_level_from_number(int number) {
  if (number < 1 || number > 5) return std::nullopt;
  return static_cast<LogLevel>(number);
}

std::string_view log_level_name(LogLevel level) {
  switch (level) {
    case LogLevel::Trace:
      return "TRACE";
    case LogLevel::Debug:
      return "DEBUG";
    case LogLevel::Info:
      return "INFO";
    case LogLevel::Warn:
      return "WARN";
    case LogLevel::Error:
      return "ERROR";
  }
  return "INFO";
}

}  // namespace vorn
