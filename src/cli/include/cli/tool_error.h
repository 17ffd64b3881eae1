// What ends a command early: a usage error (exit 2) or a refusal (exit 1).
// Each line of the message is shown on its own, after the program's name.
#pragma once

#include <stdexcept>
#include <string>

namespace cli {

inline constexpr int kExitRefused = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitReportLost = 3;  // the change was made, its report not written

class ToolError : public std::runtime_error {
  public:
    ToolError(const std::string& message, int exitStatus)
        : std::runtime_error(message), exitStatus_(exitStatus) {}
    int exitStatus() const { return exitStatus_; }

  private:
    int exitStatus_;
};

class UsageError final : public ToolError {
  public:
    explicit UsageError(const std::string& message) : ToolError(message, kExitUsage) {}
};

class Refusal final : public ToolError {
  public:
    explicit Refusal(const std::string& message) : ToolError(message, kExitRefused) {}
};

}  // namespace cli
