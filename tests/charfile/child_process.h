// Runs a piece of a test in a forked child, for faults that change the whole
// process: resource limits, a private mount namespace.
#pragma once

#include <functional>
#include <string>

namespace testsupport {

// The text `body` returned; a child that throws or dies says so instead. A
// text starting with "skip: " means the machine refused what the test needs.
std::string inChild(const std::function<std::string()>& body);

// Starts `body` in a forked child at once; the returned function waits for it
// and gives what inChild would. For children that must run side by side.
std::function<std::string()> startChild(const std::function<std::string()>& body);

bool isSkip(const std::string& outcome);

}  // namespace testsupport
