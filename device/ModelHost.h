#pragma once
// What the parameter model needs of the window that owns it. The main window
// implements it; tests implement it with a recorder.

#include <cstdint>

class LCmd;

class ModelHost {
 public:
  virtual ~ModelHost() = default;
  // True while the window writes the model onto its controls: setters then
  // store their value but send nothing.
  virtual bool isUpdating() const = 0;
  // Frames `cmd` and posts it on the open link (dropped when none is open).
  // replace: the frame may take the place of a waiting frame of the same code;
  // otherwise it is appended to the queue.
  virtual void sendCommand(const LCmd& cmd, bool replace) = 0;
  // Channel `channel`'s response changed: the other plots redraw their overlay.
  virtual void flagCurveChanged(int channel) = 0;
  // The device ID written into every command.
  virtual std::uint8_t deviceId() const = 0;
};
