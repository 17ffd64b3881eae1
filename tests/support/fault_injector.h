// Makes chosen calls of the OS file layer fail, and records every call made, for
// as long as it lives. One at a time: it owns the layer's process-wide hook.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "os_file.h"

namespace testsupport {

class FaultInjector final {
  public:
    FaultInjector();
    ~FaultInjector();
    FaultInjector(const FaultInjector&) = delete;
    FaultInjector& operator=(const FaultInjector&) = delete;

    // The `occurrence`-th call (from 0) of `call` made from now on gets `fault`.
    FaultInjector& fail(charfile::os::Call call, std::size_t occurrence, charfile::os::Fault fault);
    // The `step`-th call of any kind (from 0) made from now on gets `fault`.
    FaultInjector& failStep(std::size_t step, charfile::os::Fault fault);

    // Every call of `call` gets `fault`, where no single call was chosen.
    FaultInjector& always(charfile::os::Call call, charfile::os::Fault fault);

    const std::vector<charfile::os::Call>& calls() const { return calls_; }
    std::size_t count(charfile::os::Call call) const;

  private:
    std::optional<charfile::os::Fault> onCall(charfile::os::Call call);

    std::vector<charfile::os::Call> calls_;
    std::map<std::pair<charfile::os::Call, std::size_t>, charfile::os::Fault> byKind_;
    std::map<std::size_t, charfile::os::Fault> byStep_;
    std::map<charfile::os::Call, charfile::os::Fault> always_;
};

inline charfile::os::Fault failWith(int error) {
    return {error, false, 0};
}
inline charfile::os::Fault stopShort() {
    return {0, true, 0};
}
// A Read or Write that moves at most `bytes` bytes.
inline charfile::os::Fault partial(std::size_t bytes) {
    return {0, false, bytes};
}

}  // namespace testsupport
