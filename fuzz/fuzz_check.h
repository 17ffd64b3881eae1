// How a fuzz target reports a broken promise.
#pragma once

namespace fuzz {

// Stops the run with a message; libFuzzer keeps the input that got here.
[[noreturn]] void fail(const char* what);

}  // namespace fuzz
