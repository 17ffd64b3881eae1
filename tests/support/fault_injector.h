// Makes chosen calls of the OS file layer fail, and records every call made, for
// as long as it lives. One at a time: it owns the layer's process-wide hook.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "fileio/fault_hook.h"

namespace testsupport {

class FaultInjector final {
  public:
    FaultInjector();
    ~FaultInjector();
    FaultInjector(const FaultInjector&) = delete;
    FaultInjector& operator=(const FaultInjector&) = delete;

    // The `occurrence`-th call (from 0) of `call` made from now on gets `fault`.
    FaultInjector& fail(fileio::Call call, std::size_t occurrence, fileio::Fault fault);
    // The `step`-th call of any kind (from 0) made from now on gets `fault`.
    FaultInjector& failStep(std::size_t step, fileio::Fault fault);

    // Every call of `call` gets `fault`, where no single call was chosen.
    FaultInjector& always(fileio::Call call, fileio::Fault fault);

    // `watcher` sees every call before it is made (and before its fault, if any).
    FaultInjector& watch(std::function<void(fileio::Call)> watcher);

    const std::vector<fileio::Call>& calls() const { return calls_; }
    std::size_t count(fileio::Call call) const;

  private:
    std::optional<fileio::Fault> onCall(fileio::Call call);

    std::vector<fileio::Call> calls_;
    std::function<void(fileio::Call)> watcher_;
    std::map<std::pair<fileio::Call, std::size_t>, fileio::Fault> byKind_;
    std::map<std::size_t, fileio::Fault> byStep_;
    std::map<fileio::Call, fileio::Fault> always_;
};

inline fileio::Fault failWith(int error) {
    return {error, false, 0};
}
inline fileio::Fault stopShort() {
    return {0, true, 0};
}
// A Read or Write that moves at most `bytes` bytes.
inline fileio::Fault partial(std::size_t bytes) {
    return {0, false, bytes};
}

}  // namespace testsupport
