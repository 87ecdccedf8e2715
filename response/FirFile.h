#pragma once
// FIR coefficient files (".csv", ".txt"): one number per coefficient,
// separated by commas, tabs or line ends; 8-bit text, or UTF-16LE text whose
// zero bytes are skipped. At most 2048 coefficients per channel, each at most
// 50.0 (no lower limit).
//
// The reader refuses what cannot be loaded whole: a file that cannot be
// opened or read to its end, a byte no number can hold (letters other than
// A..E and e, bytes 0x80..0xFD), a token (a value with its separator) of more
// than 52 characters, a value that does not become a finite 32-bit float
// (1e39, -1e999; printf's "-3.40282347e+38" rounds to the float's lowest
// value and passes) and a file without a single value. A 2049th value ends the reading;
// the 2048 before it are kept and the result says TooMany, because the
// callers check the coefficients and the count in an order of their own.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace firfile {

inline constexpr int kMaxValues = 2048;
inline constexpr int kMaxTokenChars = 52;
inline constexpr float kMaxCoefficient = 50.0f;

enum class Status {
  Ok,
  OpenFailed,    // the file could not be opened
  ReadFailed,    // reading failed part-way
  NoValues,      // empty, or nothing but separators
  BadByte,       // a byte outside the allowed set
  TokenTooLong,  // more than 52 characters in one token
  NotFinite,     // a value beyond the 32-bit float range
  TooMany,       // a 2049th value; `values` holds the first 2048
};

struct Result {
  Status status = Status::Ok;
  std::vector<float> values;
};

// The reading rules over the bytes of a whole file.
Result ReadBytes(std::span<const std::uint8_t> bytes);
// The file at `path` (a name in the system's 8-bit encoding), read byte by
// byte; it is closed again on every path.
Result ReadFile(const std::string& path);

// True when a value is above 50.0 (compared as 32-bit floats).
bool OverLimit(std::span<const float> values);

// The decimal number at the start of a token's text, as the C library reads
// one (blanks skipped, sign, digits with a decimal point, exponent), 0.0 when
// there is none; +-infinity beyond the double range. Not the typed-number
// reader (typed::LeadingDecimal) on purpose: a coefficient file may hold
// exponents, and a value beyond the float range must refuse the file.
double TokenValue(std::string_view text);

}  // namespace firfile
