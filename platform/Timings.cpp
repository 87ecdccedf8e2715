/*
 * A function-local static gives the single instance, built on first use.
 */
#include "platform/Timings.h"

namespace platform {

Timings& timings() {
  static Timings t;
  return t;
}

}  // namespace platform
