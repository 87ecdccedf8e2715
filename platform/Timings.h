#pragma once
// Every interval and time-out of the program in one place. Production code
// reads the process-wide instance; tests shorten the values before they start
// the code under test.

namespace platform {

struct Timings {
  // Start-up and connection
  int startConnectMs = 300;        // start timer that presses the connect button
  int connectReplyMs = 100;        // connect command reply time-out (USB, serial)
  int connectReplyNetMs = 4000;    // connect command reply time-out (network)
  int connectRetries = 3;
  int scanWatchdogMs = 6000;       // USB and network candidate watchdog
  int scanWatchdogSerialMs = 10000;
  int disconnectCloseMs = 300;     // disconnect command -> link closed
  int linkBrokenMs = 300;          // USB unplug -> link closed, scan shown
  int scanStepMs = 100;            // scan dialog: candidate start and decision timers
  int lockPromptMs = 1000;         // lock status "locked" -> unlock dialog
  int handshakeReplyMs = 5000;     // reply time-out after the connect reply
  int identifiedReplyUsbMs = 5000; // ... after a good identification, USB
  int identifiedReplyMs = 1000;    // ... after a good identification, serial and network
  // Link
  int keepAliveIdleMs = 2000;      // idle time before the keep-alive poll
  int keepAliveReplySerialMs = 2000;
  int keepAliveReplyMs = 5000;     // USB and network
  int workerStopWaitMs = 5000;
  // Display
  int levelPollMs = 300;
  // Lock dialogs
  int lockCloseMs = 100;           // lock sent -> disconnect timer started
  int unlockCheckMs = 100;         // unlock verdict check tick (31 ticks, then time-out)
  int unlockCmdMs = 100;           // accepted password -> preset table request
};

// The process-wide instance.
Timings& timings();

}  // namespace platform
