// The device's lock: the lock command stores a password (mode 1 locks the
// device at once), and a password submit answers with the verdict and
// unlocks on a match.
#include <algorithm>

#include "tools/emulator/Handlers.h"

namespace emu {

namespace devicelock {

using Replies = std::vector<LCmd>;

// Lock: password (4 bytes), mode. Answered with an acknowledgement.
Replies onSetLock(DeviceState& s, const LCmd& c, std::uint32_t* f) {
  if (c.Payload().size() < 5) {
    *f |= kFaultBadPayload;
    return {LCmd(0, code::kAck)};
  }
  std::copy_n(c.Payload().begin(), 4, s.lockPassword.begin());
  if (c.At(4) == 1) s.locked = true;
  return {LCmd(0, code::kAck)};
}

// Password submit: kind 0, then the password (4 bytes). The reply carries
// the kind and the verdict (1 unlocked, 0 wrong).
Replies onPassSubmit(DeviceState& s, const LCmd& c, std::uint32_t* f) {
  if (c.Payload().size() < 5 || c.At(0) != 0) {
    *f |= kFaultBadPayload;
    return {};
  }
  const bool match = std::equal(s.lockPassword.begin(), s.lockPassword.end(), c.Payload().begin() + 1);
  if (match) s.locked = false;
  LCmd r(0, MCS_PASS_SUBMIT);
  r.Payload() = {0, static_cast<std::uint8_t>(match ? 1 : 0)};
  return {r};
}

}  // namespace devicelock

void installLockHandlers(std::array<Handler, 256>& t) {
  t[MCS_SET_LOCK] = devicelock::onSetLock;
  t[MCS_PASS_SUBMIT] = devicelock::onPassSubmit;
}

}  // namespace emu
