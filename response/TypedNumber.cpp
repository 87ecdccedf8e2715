#include "response/TypedNumber.h"

#include <cctype>
#include <charconv>
#include <limits>
#include <string>

double LeadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // The digits, the point and the decimals that follow it.
  std::string body;
  bool digits = false, point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digits = true;
      body.push_back(c);
    } else if (c == '.' && !point) {
      point = true;
      body.push_back(c);
    } else {
      break;
    }
  }
  if (!digits) return 0.0;
  if (body.front() == '.') body.insert(body.begin(), '0');
  if (body.back() == '.') body.pop_back();
  double v = 0.0;
  const auto r = std::from_chars(body.data(), body.data() + body.size(), v, std::chars_format::fixed);
  if (r.ec == std::errc::result_out_of_range) {
    // Too large, or too small to be told from 0.
    const std::string_view whole(body.data(), body.find('.') == std::string::npos ? body.size() : body.find('.'));
    v = whole.find_first_not_of('0') == std::string_view::npos ? 0.0 : std::numeric_limits<double>::max();
  }
  return negative ? -v : v;
}
