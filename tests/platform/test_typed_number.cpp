// The reader of typed numbers: the leading decimal number under each
// caller's rules, and the whole-number readers.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <optional>
#include <string>

#include "platform/TypedNumber.h"

namespace {

TEST(TypedNumber, LeadingDecimal) {
  const std::string many(40, '9');
  struct Row {
    std::string text;
    std::optional<double> value;
  } rows[] = {
      {"-10.5dB", -10.5}, {"4,5", 4.0},  {".5", 0.5},   {"5.", 5.0},     {"  +3", 3.0},
      {"1e5", 1.0},       {"3-", 3.0},   {"007.25", 7.25},
      // No digit: no number.
      {"", std::nullopt}, {"+", std::nullopt}, {"-", std::nullopt}, {" ", std::nullopt},
      {".", std::nullopt}, {"- 5", std::nullopt}, {"+-5", std::nullopt}, {",5", std::nullopt},
      // Many digits saturate.
      {many, 1e18},       {"-" + many + ".5", -1e18}, {"0." + std::string(400, '0') + "1", 0.0},
  };
  // Default rules allow leading blanks and one sign, and only '.' is a point: "4,5" stops at the
  // comma, "1e5" stops at the e, and a sign followed by nothing, a blank or another sign gives no
  // number; forty nines clamp to 1e18, and a digit 401 places after the point reads as 0.
  for (const Row& r : rows) EXPECT_EQ(typed::LeadingDecimal(r.text), r.value) << '"' << r.text << '"';
}

TEST(TypedNumber, LeadingDecimalRules) {
  const std::string many(400, '9');
  // Fields left unset keep their defaults, so noSign still skips leading blanks while minusOnly
  // turns them off.
  const typed::DecimalRules noSign{.limit = 1e300, .signs = ""};
  const typed::DecimalRules minusOnly{.limit = DBL_MAX, .signs = "-", .blanks = false};
  struct Row {
    std::string text;
    typed::DecimalRules rules;
    std::optional<double> value;
  } rows[] = {
      // The limit.
      {many, {.limit = 1e300}, 1e300},
      {"-" + many, {.limit = DBL_MAX}, -DBL_MAX},
      {"5e301", {.limit = 1e300}, 5.0},
      {std::string(302, '9'), {.limit = 1e300}, 1e300},
      {"0." + std::string(400, '0') + "1", {.limit = DBL_MAX}, 0.0},
      // No sign: a sign is no digit.
      {" 5.25x", noSign, 5.25},
      {"+5", noSign, std::nullopt},
      {" -5", noSign, std::nullopt},
      // Only "-", no blanks in front.
      {"-3.5", minusOnly, -3.5},
      {"+3.5", minusOnly, std::nullopt},
      {" 3.5", minusOnly, std::nullopt},
      {"- 3", minusOnly, std::nullopt},
      {"3 5", minusOnly, 3.0},
      {"-.5,1", minusOnly, -0.5},
  };
  // The limit clamps in both directions, so 302 nines give 1e300, and "5e301" reads as 5 because
  // no exponent is read; with blanks off, " 3.5" gives no number, while "3 5" stops at the blank.
  for (const Row& r : rows) EXPECT_EQ(typed::LeadingDecimal(r.text, r.rules), r.value) << '"' << r.text << '"';
}

TEST(TypedNumber, WholeNumbersAndAtolText) {
  const std::string many(30, '9');
  struct Row {
    std::string text;
    std::optional<long long> leading, whole;
    int atol;
  } rows[] = {
      {"12.7", 12, std::nullopt, 12},
      {"1,000", 1, std::nullopt, 1},
      {"  -42", -42, -42, -42},
      {" +7ms", 7, std::nullopt, 7},
      {"-10 ", -10, std::nullopt, -10},
      {"", std::nullopt, std::nullopt, 0},
      {"+", std::nullopt, std::nullopt, 0},
      {" ", std::nullopt, std::nullopt, 0},
      {".5", std::nullopt, std::nullopt, 0},
      {many, LLONG_MAX, LLONG_MAX, INT_MAX},
      {"-" + many, LLONG_MIN, LLONG_MIN, INT_MIN},
      {"2147483648", 2147483648LL, 2147483648LL, INT_MAX},
  };
  // LeadingWhole stops at the first non-digit; WholeNumber needs the rest of the text after
  // leading blanks to be the number, so "-10 " and " +7ms" give none; AtolText gives 0 when there
  // is no number and clamps to int, so 2147483648 becomes INT_MAX while both long long readers
  // keep it.
  for (const Row& r : rows) {
    EXPECT_EQ(typed::LeadingWhole(r.text), r.leading) << '"' << r.text << '"';
    EXPECT_EQ(typed::WholeNumber(r.text), r.whole) << '"' << r.text << '"';
    EXPECT_EQ(typed::AtolText(r.text), r.atol) << '"' << r.text << '"';
  }
}

}  // namespace
