/*
 * Holds one process-wide hook, created on first use, that setFaultHook replaces; consultFaultHook
 * returns nullopt while the hook is empty.
 */
#include "fileio/fault_hook.h"

#include <utility>

namespace fileio {

namespace {

FaultHook& faultHook() {
    static FaultHook hook;
    return hook;
}

}  // namespace

void setFaultHook(FaultHook hook) {
    faultHook() = std::move(hook);
}

std::optional<Fault> consultFaultHook(Call call) {
    const auto& hook = faultHook();
    return hook ? hook(call) : std::nullopt;
}

}  // namespace fileio
