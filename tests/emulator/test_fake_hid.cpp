// The fake HID backend as the USB link meets it: enumeration, output reports
// into the emulated device, input reports and events on the main thread.
#include "tests/common/qt_wait.h"
#include "tools/emulator/FakeHid.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Collects every listener callback in arrival order so a test can wait on counts and compare
// sequences; check() records whether any callback ran on a thread other than the application's
// main thread.
struct Recorder : HidListener {
  std::vector<ByteSeq> reports;
  std::vector<std::string> events;
  // Only ever set from false to true, so one callback on another thread keeps it set for the rest
  // of the test.
  bool offThread = false;
  void check() {
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) offThread = true;
  }
  void hidInputReport(HidDevice&, std::uint8_t reportId, std::span<const std::uint8_t> data) override {
    check();
    // A nonzero report id shows up as an extra event, which the tests' exact event counts would
    // catch.
    if (reportId != 0) events.push_back("report id");
    reports.emplace_back(data.begin(), data.end());
  }
  void hidReadError(HidDevice&, const std::string& m) override {
    check();
    events.push_back("error " + m);
  }
  void hidDeviceRemoved(HidDevice&) override {
    check();
    events.push_back("removed");
  }
  void hidDevicesChanged() override {
    check();
    events.push_back("changed");
  }
};

// Builds an output report of len bytes: byte 0 stays 0, the frame is copied from byte 1 on, and
// the rest is zero padding; the frame must fit in len - 1 bytes.
ByteSeq report(std::uint8_t code, std::size_t len) {
  const ByteSeq f = LCmd(1, code).BuildFrame(1);
  ByteSeq r(len, 0);
  std::copy(f.begin(), f.end(), r.begin() + 1);
  return r;
}

TEST(FakeHid, CarriesFramesBothWays) {
  emu::Emulator em;
  emu::FakeHidBackend hid(em);
  Recorder rec;
  hid.setListener(&rec);

  const auto found = hid.enumerate(hid::kVendorId, hid::kProductId);
  ASSERT_EQ(found.size(), 1u);
  auto dev = hid.open(found[0]);
  ASSERT_TRUE(dev);
  EXPECT_EQ(dev->outputReportLength(), 65u);

  // The write may come from any thread; the reply arrives on the main thread.
  std::thread writer([&] { EXPECT_TRUE(dev->writeReport(report(MCS_IDENTIFY, 65))); });
  // Joining first means the write has returned before the main thread pumps events while waiting
  // for the reply.
  writer.join();
  DSP_WAIT_FOR(rec.reports.size() == std::size_t(1), 2000);
  const ByteSeq& r = rec.reports[0];
  ASSERT_EQ(r.size(), hid::kReportData);
  // The frame starts at byte 0 of the reply data, with its command code at offset 5 and the
  // identity text in bytes 6 to 11.
  EXPECT_EQ(r[0], 0x10);
  EXPECT_EQ(r[5], MCS_IDENTIFY);
  EXPECT_EQ(std::string(r.begin() + 6, r.begin() + 12), "KT-41R");
  EXPECT_FALSE(rec.offThread);
  EXPECT_EQ(em.device().received()[0].transport, emu::Transport::Hid);

  // Two replies in one write: each frame's bytes from the report start, so
  // the second shares the report with the first.
  em.device().setDuplicateNext(1);
  em.device().setCoalesce(true);
  EXPECT_TRUE(dev->writeReport(report(MCS_POLL, 65)));
  DSP_WAIT_FOR(rec.reports.size() == std::size_t(2), 2000);
  EXPECT_EQ(rec.reports[1][5], MCS_ACK);
  // The first ACK frame takes 9 bytes, so the second frame's code lands at 9 + 5 = 14 in the same
  // report.
  EXPECT_EQ(rec.reports[1][9 + 5], MCS_ACK);

  hid.injectReadError("I/O error");
  DSP_WAIT_FOR(rec.events.size() == std::size_t(1), 2000);
  EXPECT_EQ(rec.events[0], "error I/O error");
}

TEST(FakeHid, OtherProductIsNotListed) {
  emu::Emulator em;
  emu::FakeHidBackend hid(em);
  hid.setProductId(0x0904);
  EXPECT_TRUE(hid.enumerate(hid::kVendorId, hid::kProductId).empty());
  EXPECT_EQ(hid.enumerate(hid::kVendorId, 0).size(), 1u);
}

TEST(FakeHid, HangUpUnplugsTheDevice) {
  emu::Emulator em;
  emu::FakeHidBackend hid(em);
  Recorder rec;
  hid.setListener(&rec);
  auto dev = hid.open(hid.enumerate(0, 0).at(0));
  ASSERT_TRUE(dev);

  em.device().setHangUpOnNextCommand(true);
  EXPECT_TRUE(dev->writeReport(report(MCS_CONNECT, 65)));
  DSP_WAIT_FOR(rec.events.size() == std::size_t(2), 2000);
  // A hang-up gives no reply report, only the removal event followed by the change of the device
  // list.
  EXPECT_EQ(rec.events, (std::vector<std::string>{"removed", "changed"}));
  EXPECT_TRUE(rec.reports.empty());
  EXPECT_TRUE(hid.enumerate(0, 0).empty());
  EXPECT_FALSE(dev->writeReport(report(MCS_CONNECT, 65)));

  // Plugging in again adds one more event, and enumeration lists the device again.
  hid.plug();
  DSP_WAIT_FOR(rec.events.size() == std::size_t(3), 2000);
  EXPECT_EQ(hid.enumerate(0, 0).size(), 1u);
}

TEST(FakeHid, NoDeliveryAfterTheBackendIsGone) {
  emu::Emulator em;
  Recorder rec;
  {
    emu::FakeHidBackend hid(em);
    hid.setListener(&rec);
    auto dev = hid.open(hid.enumerate(0, 0).at(0));
    // The 50 ms delay lets the backend be destroyed before the reply is due; the 150 ms wait below
    // gives a late delivery time to show up.
    em.device().setDelay(std::chrono::milliseconds(50));
    EXPECT_TRUE(dev->writeReport(report(MCS_POLL, 65)));
  }
  QTest::qWait(150);
  EXPECT_TRUE(rec.reports.empty());
}

}  // namespace
