// The code of the EInOutError a call raises, or 0 when it raises none.
#pragma once

#include <functional>

namespace testsupport {

int ioErrorCode(const std::function<void()>& call);

}  // namespace testsupport
