#include "response/FirFile.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace firfile {

namespace {

constexpr int kEnd = -1;
constexpr int kError = -2;

bool allowed(std::uint8_t b) {
  if (b >= 'F' && b <= 'd') return false;
  if (b >= 'f' && b <= '}') return false;
  if (b >= 0x80 && b <= 0xFD) return false;
  return true;
}

bool separator(std::uint8_t b) { return b == ',' || b == '\n' || b == '\t'; }

bool digit(char c) { return c >= '0' && c <= '9'; }

bool space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// A token's text yields a value unless it is empty or begins with 0x7F; the
// last token, ended by the end of the file rather than a separator, only
// when it holds more than white space (a final line end without its line
// feed adds nothing).
bool yieldsValue(const std::string& text, bool separated) {
  if (text.empty() || static_cast<std::uint8_t>(text.front()) == 0x7F) return false;
  if (separated) return true;
  for (char c : text)
    if (!space(c)) return true;
  return false;
}

// A byte source with room to put back the two bytes of a supposed signature.
template <class Next>
class Input {
 public:
  explicit Input(Next next) : next_(next) {}
  int get() { return held_ > 0 ? back_[--held_] : next_(); }
  void unget(int b) { back_[held_++] = b; }

 private:
  Next next_;
  int back_[2] = {};
  int held_ = 0;
};

template <class Next>
Result read(Next next) {
  Input<Next> in(next);
  // A UTF-16LE signature at the start is no part of the first value.
  const int b0 = in.get();
  if (b0 == 0xFF) {
    const int b1 = in.get();
    if (b1 != 0xFE) {
      in.unget(b1);
      in.unget(b0);
    }
  } else {
    in.unget(b0);
  }

  Result r;
  for (;;) {
    int b = in.get();
    if (b == kEnd) break;
    std::string text;
    int chars = 0;
    bool separated = false;
    for (;; b = in.get()) {
      if (b == kError) return {Status::ReadFailed, {}};
      if (b == kEnd) break;
      if (b == 0) continue;
      const auto u = static_cast<std::uint8_t>(b);
      if (!allowed(u)) return {Status::BadByte, {}};
      if (++chars > kMaxTokenChars) return {Status::TokenTooLong, {}};
      if (separator(u)) {
        separated = true;
        break;
      }
      text += static_cast<char>(u);
    }
    if (yieldsValue(text, separated)) {
      if (static_cast<int>(r.values.size()) == kMaxValues) {
        r.status = Status::TooMany;
        return r;
      }
      // Finite is judged on the float the value becomes: printf's text of
      // the float's extremes lies a little beyond them and rounds back.
      const float v = static_cast<float>(TokenValue(text));
      if (!std::isfinite(v)) return {Status::NotFinite, {}};
      r.values.push_back(v);
    }
    if (!separated) break;
  }
  if (r.values.empty()) r.status = Status::NoValues;
  return r;
}

}  // namespace

double TokenValue(std::string_view t) {
  std::size_t i = 0;
  while (i < t.size() && space(t[i])) ++i;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  const std::size_t start = i;
  bool any = false;
  for (; i < t.size() && digit(t[i]); ++i) any = true;
  if (i < t.size() && t[i] == '.') {
    ++i;
    for (; i < t.size() && digit(t[i]); ++i) any = true;
  }
  if (!any) return 0.0;
  std::string number(t.substr(start, i - start));
  if (number.front() == '.') number.insert(number.begin(), '0');
  long exponent = 0;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    std::size_t j = i + 1;
    bool expNegative = false;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) expNegative = t[j++] == '-';
    if (j < t.size() && digit(t[j])) {
      for (; j < t.size() && digit(t[j]); ++j)
        if (exponent < 100000) exponent = exponent * 10 + (t[j] - '0');
      if (expNegative) exponent = -exponent;
    }
  }
  number += 'e';
  number += std::to_string(exponent);
  double v = 0.0;
  const auto res = std::from_chars(number.data(), number.data() + number.size(), v);
  if (res.ec == std::errc::result_out_of_range) {
    // A token holds at most 52 characters, so a mantissa stays far inside
    // the double range: the exponent tells an overflow from an underflow.
    v = exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative ? -v : v;
}

Result ReadBytes(std::span<const std::uint8_t> bytes) {
  std::size_t at = 0;
  return read([&]() -> int { return at < bytes.size() ? bytes[at++] : kEnd; });
}

Result ReadFile(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return {Status::OpenFailed, {}};
  Result r = read([f]() -> int {
    const int c = std::fgetc(f);
    if (c != EOF) return c;
    return std::ferror(f) ? kError : kEnd;
  });
  std::fclose(f);
  return r;
}

bool OverLimit(std::span<const float> values) {
  for (float v : values)
    if (v > kMaxCoefficient) return true;
  return false;
}

}  // namespace firfile
