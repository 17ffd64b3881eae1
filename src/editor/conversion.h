// Numbers to value texts and back, as the runtime converts them.
#pragma once

#include <cstdint>
#include <string>

#include "errors.h"

namespace editor {

// "'%s' ist kein gültiger Integerwert"
class EConvertError final : public charfile::Exception {
  public:
    explicit EConvertError(const std::string& text);
};

// "Der Index der Liste überschreitet das Maximum (%d)": a row without a value.
class EStringListError final : public charfile::Exception {
  public:
    explicit EStringListError(int index);
};

// Plain decimal: optional minus, no leading zeros, no grouping.
std::string IntToStr(std::int64_t value);

// Optional leading spaces, then an optional sign and decimal digits within
// signed 32 bits, or "$" and one to eight hex digits as a 32-bit pattern;
// nothing may follow. Raises EConvertError.
std::int32_t StrToInt(const std::string& text);

}  // namespace editor
