/*
 * Reads a typed PEQ Q or gain with the shared decimal reader.
 */
#include "response/TypedNumber.h"

#include <limits>

#include "platform/TypedNumber.h"

double LeadingNumber(std::string_view text) {
  return typed::LeadingDecimal(text, {.limit = std::numeric_limits<double>::max()}).value_or(0.0);
}
