/*
 * Installs itself as the file layer's fault hook for its lifetime and logs each call. onCall
 * answers each call from three tables, checked in turn: exact step, then the n-th call of that
 * kind, then the blanket rule.
 */
#include "fault_injector.h"

#include <algorithm>
#include <utility>

namespace testsupport {

using fileio::Call;
using fileio::Fault;

FaultInjector::FaultInjector() {
    fileio::setFaultHook([this](Call call) { return onCall(call); });
}

FaultInjector::~FaultInjector() {
    fileio::setFaultHook({});
}

FaultInjector& FaultInjector::fail(Call call, std::size_t occurrence, Fault fault) {
    // Occurrence counts on from calls already recorded: after two calls of that kind, occurrence 0
    // targets index 2.
    byKind_[{call, count(call) + occurrence}] = fault;
    return *this;
}

FaultInjector& FaultInjector::failStep(std::size_t step, Fault fault) {
    byStep_[calls_.size() + step] = fault;
    return *this;
}

FaultInjector& FaultInjector::always(Call call, Fault fault) {
    always_[call] = fault;
    return *this;
}

FaultInjector& FaultInjector::watch(std::function<void(Call)> watcher) {
    watcher_ = std::move(watcher);
    return *this;
}

std::size_t FaultInjector::count(Call call) const {
    return static_cast<std::size_t>(std::count(calls_.begin(), calls_.end(), call));
}

std::optional<Fault> FaultInjector::onCall(Call call) {
    // Both indexes are taken before the push, so they are this call's own zero-based positions.
    const std::size_t step = calls_.size();
    const std::size_t ofKind = count(call);
    calls_.push_back(call);
    if (watcher_)
        watcher_(call);
    if (auto it = byStep_.find(step); it != byStep_.end())
        return it->second;
    if (auto it = byKind_.find({call, ofKind}); it != byKind_.end())
        return it->second;
    if (auto it = always_.find(call); it != always_.end())
        return it->second;
    return std::nullopt;
}

}  // namespace testsupport
