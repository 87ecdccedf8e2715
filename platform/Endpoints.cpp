#include "platform/Endpoints.h"

#include <charconv>
#include <libserialport.h>

namespace platform {

Endpoints& endpoints() {
  static Endpoints e;
  return e;
}

std::vector<std::string> Endpoints::systemSerialPorts() {
  std::vector<std::string> names;
  sp_port** list = nullptr;
  if (sp_list_ports(&list) != SP_OK || !list) return names;
  for (int i = 0; list[i]; ++i) {
    const char* n = sp_get_port_name(list[i]);
    if (n) names.emplace_back(n);
  }
  sp_free_port_list(list);
  return names;
}

bool parseIpv4(const std::string& text, std::uint8_t out[4]) {
  const char* p = text.data();
  const char* end = p + text.size();
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      if (p >= end || *p != '.') return false;
      ++p;
    }
    unsigned v = 0;
    auto [q, ec] = std::from_chars(p, end, v);
    if (ec != std::errc() || q == p || q - p > 3 || v > 255) return false;
    out[i] = static_cast<std::uint8_t>(v);
    p = q;
  }
  return p == end;
}

}  // namespace platform
