#pragma once
// Every interval and time-out of the updater in one place. The program uses
// the defaults; tests shorten them.

#include "updater/IspRules.h"
#include "updater/LUsb.h"

namespace upd {

struct UpdateTimings {
  // The run's timers.
  int autoUpdateMs = 3000;       // Start -> programming without identification
  int mcuProgPollMs = 100;       // looks for the update loader, without a limit
  int runStepMs = 100;           // the device runs again -> DSP download; download done -> end
  int wrongDisconnectMs = 500;   // a failure -> the link is closed
  int waitDisconnectMs = 500;    // the last loader packet -> the link is closed
  int dspProgramMs = 100;        // connect -> the first DSP block
  IspPacing pacing;              // before each loader reply is taken: 1000, 20 or 200 ms
  // The link's reply wait per step (time-outs are only counted).
  int replyWaitIdentifyMs = 5000;  // identification and the loader restart
  int replyWaitDspMs = 10000;      // DSP download
  int replyWaitFinalPollMs = 500;  // the poll that ends a run
  LUsbTimings link;                // default reply wait 800, keep-alive 3000, stop wait 5000
  // Watchdogs of the awaited replies: a reply that does not come within
  // this time ends the run with a message.
  int identifyWatchdogMs = 5000;   // the identification text after the connect reply
  int ispWatchdogMs = 3000;        // each loader reply, counted from the end of its pacing
  int dspWatchdogMs = 10000;       // each DSP block's acknowledgement
};

}  // namespace upd
