// The file system's immutable flag (chattr +i), which even root cannot write
// through. Set for the guard's lifetime and always cleared afterwards, so the
// temporary folder can be removed.
#pragma once

#include <string>

namespace testsupport {

class ImmutableFlag final {
  public:
    explicit ImmutableFlag(std::string path);
    ~ImmutableFlag();
    ImmutableFlag(const ImmutableFlag&) = delete;
    ImmutableFlag& operator=(const ImmutableFlag&) = delete;

    bool isSet() const { return refusal_.empty(); }
    const std::string& refusal() const { return refusal_; }  // why the flag could not be set

  private:
    std::string path_;
    std::string refusal_;
};

}  // namespace testsupport
