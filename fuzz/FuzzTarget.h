#pragma once
// One fuzz target per fuzz/<name>.cpp, written as
//
//   DSP_FUZZ_TARGET(name) { ... use data, size ...; return 0; }
//
// Built with DSP_FUZZ_LIBFUZZER (the DSP_FUZZ build) the body becomes the
// program's LLVMFuzzerTestOneInput. Otherwise every target registers itself
// under its name, and the corpus regression test runs each file of
// fuzz/corpus/<name>/ through the target of that name.
//
// DSP_FUZZ_CHECK(cond) states a property the input must keep (a round trip,
// a bound): it aborts under libFuzzer and throws in the test.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>

namespace dspfuzz {
using Fn = int (*)(const std::uint8_t*, std::size_t);

// Reads the fuzz input as the choices of a model: each take returns the next
// bytes, zero once the input is used up.
class Choices {
 public:
  Choices(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool more() const { return at_ < size_; }
  std::uint8_t u8() { return at_ < size_ ? data_[at_++] : 0; }
  std::uint16_t u16() { return static_cast<std::uint16_t>(u8() | (u8() << 8)); }
  std::uint32_t u32() { return u16() | (static_cast<std::uint32_t>(u16()) << 16); }
  // One of n (n > 0).
  std::size_t pick(std::size_t n) { return u8() % n; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// A target that takes both text and a model tells them apart by the first
// byte: text begins with a printable character, a tab or a line end.
inline bool isTextInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return true;
  const std::uint8_t c = data[0];
  return c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c < 0x7F);
}
inline std::map<std::string, Fn>& registry() {
  static std::map<std::string, Fn> r;
  return r;
}
struct Registrar {
  Registrar(const char* name, Fn fn) { registry()[name] = fn; }
};
}  // namespace dspfuzz

#ifdef DSP_FUZZ_LIBFUZZER
#define DSP_FUZZ_TARGET(name)                                                               \
  static int dspFuzz_##name(const std::uint8_t* data, std::size_t size);                   \
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {       \
    return dspFuzz_##name(data, size);                                                      \
  }                                                                                         \
  static int dspFuzz_##name(const std::uint8_t* data, std::size_t size)
#define DSP_FUZZ_CHECK(cond) \
  do {                       \
    if (!(cond)) std::abort(); \
  } while (0)
#else
#define DSP_FUZZ_TARGET(name)                                                     \
  static int dspFuzz_##name(const std::uint8_t* data, std::size_t size);         \
  static const dspfuzz::Registrar dspFuzzRegistrar_##name(#name, &dspFuzz_##name); \
  static int dspFuzz_##name(const std::uint8_t* data, std::size_t size)
#define DSP_FUZZ_CHECK(cond) \
  do {                       \
    if (!(cond)) throw std::runtime_error("fuzz property failed: " #cond); \
  } while (0)
#endif
