#pragma once
// Bytes as the traffic monitors show them: two upper-case hex digits and a
// blank per byte.
#include <cstdint>
#include <span>
#include <string>

std::string hexBytes(std::span<const std::uint8_t> bytes);
