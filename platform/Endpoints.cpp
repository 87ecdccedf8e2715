/*
 * Holds the one process-wide Endpoints object and lists the system's serial port names through
 * libserialport.
 */
#include "platform/Endpoints.h"

#include <libserialport.h>

namespace platform {

Endpoints& endpoints() {
  static Endpoints e;
  return e;
}

std::vector<std::string> Endpoints::systemSerialPorts() {
  std::vector<std::string> names;
  sp_port** list = nullptr;
  // A failed listing gives an empty vector. Each name is copied into a std::string before the list
  // is freed.
  if (sp_list_ports(&list) != SP_OK || !list) return names;
  for (int i = 0; list[i]; ++i) {
    const char* n = sp_get_port_name(list[i]);
    if (n) names.emplace_back(n);
  }
  sp_free_port_list(list);
  return names;
}

}  // namespace platform
