#pragma once
// One PEQ edit on its way from a change handler to the one-shot curve timer
// that applies or draws it. The main window keeps one record per timer (the
// band sliders' tmEqCurve, the band drag's tmMouseEqCurve), so an edit
// waiting for one timer is never overwritten by another kind of edit. A
// writer fills the fields its timer reads; `armed` is set while the timer has
// not yet taken the record.

#include <cstdint>
#include <memory>

struct PendingEdit {
  // The slider: 0 frequency, 1 Q, 2 gain.
  std::int32_t Kind = 0;
  std::int32_t Channel = 0;
  double GainDb = 0.0;
  // The Q slider writes its QIndex, a band drag the band's Q value.
  double Q = 0.0;
  double FreqHz = 0.0;
  std::int32_t Bypass = 0;
  std::int32_t BandType = 0;
  // The band the edit belongs to (the selected band when a slider moved).
  std::int32_t Band = 0;
  bool armed = false;
};

// Cleared when the window's own part is gone (it is part of the window's
// response state, which goes before QMainWindow takes the controls down):
// event filters that call the window check it, since taking the controls down
// still sends them events.
struct WindowAlive {
  std::shared_ptr<bool> flag = std::make_shared<bool>(true);
  WindowAlive() = default;
  WindowAlive(const WindowAlive&) = delete;
  WindowAlive& operator=(const WindowAlive&) = delete;
  ~WindowAlive() { *flag = false; }
};
