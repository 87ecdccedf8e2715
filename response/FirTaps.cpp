#include "response/FirTaps.h"

namespace firtaps {

int InputTapsInUse(bool firBypassed, int taps) { return firBypassed ? 0 : taps; }

int OutputTapsInUse(const OutputFilterSettings& settings) {
  if (settings.mode == 0 || settings.fir.type == 0) return 0;
  if (settings.fir.type == 4) return settings.fir.taps;
  return DesignedTaps(settings.fir.taps);
}

bool Grants(int used, int demand) {
  if (demand <= 0) return true;
  // In 64 bits: a counter and a demand near the int limits cannot overflow.
  return static_cast<std::int64_t>(used) + demand <= kBudget;
}

}  // namespace firtaps
