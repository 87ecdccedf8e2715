// The FIR coefficient file reader: every result keeps its bounds, and the
// values of a file that loads, written out again as text, read back to the
// same floats.
#include <cmath>
#include <cstdio>
#include <span>
#include <string>

#include "fuzz/FuzzTarget.h"
#include "response/FirFile.h"

DSP_FUZZ_TARGET(fir_file) {
  const firfile::Result r = firfile::ReadBytes(std::span<const std::uint8_t>(data, size));
  using firfile::Status;
  DSP_FUZZ_CHECK(r.values.size() <= static_cast<std::size_t>(firfile::kMaxValues));
  if (r.status == Status::TooMany) DSP_FUZZ_CHECK(r.values.size() == static_cast<std::size_t>(firfile::kMaxValues));
  else if (r.status == Status::Ok) DSP_FUZZ_CHECK(!r.values.empty());
  else DSP_FUZZ_CHECK(r.values.empty());
  for (float v : r.values) DSP_FUZZ_CHECK(std::isfinite(v));
  if (r.status != Status::Ok && r.status != Status::TooMany) return 0;

  std::string text;
  char buf[32];
  for (float v : r.values) {
    std::snprintf(buf, sizeof buf, "%.9g\r\n", static_cast<double>(v));
    text += buf;
  }
  const firfile::Result again =
      firfile::ReadBytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  DSP_FUZZ_CHECK(again.status == Status::Ok);
  DSP_FUZZ_CHECK(again.values.size() == r.values.size());
  for (std::size_t i = 0; i < r.values.size(); ++i)
    DSP_FUZZ_CHECK(again.values[i] == r.values[i] || (again.values[i] == 0.0f && r.values[i] == 0.0f));
  return 0;
}
