// Numbers to value texts and back, as the runtime converts them.
#pragma once

#include <cstdint>
#include <string>

#include "rows/row_errors.h"

namespace rows {

// Plain decimal: optional minus, no leading zeros, no grouping.
std::string IntToStr(std::int64_t value);

// Optional leading spaces, then an optional sign and decimal digits within
// signed 32 bits, or "$" and one to eight hex digits as a 32-bit pattern;
// nothing may follow. Raises EConvertError.
std::int32_t StrToInt(const std::string& text);

}  // namespace rows
