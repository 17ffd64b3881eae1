// What stops a save before the file is touched: a row that is no number, has
// no value, or holds a number that does not fit where it goes.
#pragma once

#include <stdexcept>
#include <string>

namespace rows {

// The root of the rows' errors; the window shows what() in its error box.
class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// "'%s' ist kein gültiger Integerwert"
class EConvertError final : public Error {
  public:
    explicit EConvertError(const std::string& text);
};

// "Der Index der Liste überschreitet das Maximum (%d)": a row without a value.
class EStringListError final : public Error {
  public:
    explicit EStringListError(int index);
};

// "<row>: <number> is out of range (<low> to <high>)"
class ERangeError final : public Error {
  public:
    ERangeError(const std::string& row, long long number, long long low, long long high);
    // A number as it was written, where it may not fit any integer type.
    ERangeError(const std::string& row, const std::string& number, long long low, long long high);
};

}  // namespace rows
