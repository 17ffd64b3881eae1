// The file system's immutable flag (chattr +i), which even root cannot write
// through, or its append-only flag (chattr +a), which lets nothing be removed
// or renamed. Set for the guard's lifetime and always cleared afterwards, so
// the temporary folder can be removed.
#pragma once

#include <string>

namespace testsupport {

class ImmutableFlag final {
  public:
    enum class Kind { Immutable, AppendOnly };
    explicit ImmutableFlag(std::string path, Kind kind = Kind::Immutable);
    ~ImmutableFlag();
    ImmutableFlag(const ImmutableFlag&) = delete;
    ImmutableFlag& operator=(const ImmutableFlag&) = delete;

    bool isSet() const { return refusal_.empty(); }
    const std::string& refusal() const { return refusal_; }  // why the flag could not be set

  private:
    std::string path_;
    int flag_;
    std::string refusal_;
};

}  // namespace testsupport
