#pragma once
// Holds the window's "updating" flag set for a scope and gives it back the
// value it had before, on every way out.
#include <cstdint>

class UpdatingScope {
 public:
  explicit UpdatingScope(std::uint8_t& flag) : flag_(flag), saved_(flag) { flag_ = 1; }
  ~UpdatingScope() { flag_ = saved_; }
  UpdatingScope(const UpdatingScope&) = delete;
  UpdatingScope& operator=(const UpdatingScope&) = delete;

 private:
  std::uint8_t& flag_;
  std::uint8_t saved_;
};
