// The USB link's receiving path on a run of input reports: the main window's
// half (UsbHost) takes the frame from the start of each report and hands it
// to an open USB link, whose worker assembles and delivers the replies.
//
// Input: a mode byte, then
//  - odd mode: reports of one length byte (at most 64 bytes) and that many
//    bytes;
//  - even mode: valid replies (code, payload length, payload), one per
//    report, each followed in its report by filler bytes (count, bytes):
//    every reply must be delivered whole and in order, the filler never.
// After the reports, marker replies follow until one comes through (a frame
// left unfinished by the input may swallow the first ones); what came before
// the first marker is what the input delivered.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "platform/HidBackend.h"
#include "device/LCmd.h"
#include "device/LUsb.h"
#include "device/LinkDispatcher.h"
#include "device/UsbHost.h"
#include "fuzz/FuzzTarget.h"
#include "tests/device/link_frames.h"

namespace {

class Device : public HidDevice {
 public:
  HidDeviceInfo info_{"fuzz-hid", hid::kVendorId, hid::kProductId, {}, {}};
  const HidDeviceInfo& info() const override { return info_; }
  std::size_t outputReportLength() const override { return hid::kReportData + 1; }
  bool writeReport(std::span<const std::uint8_t>) override { return true; }
  void close() override {}
};

class Backend : public HidBackend {
 public:
  std::shared_ptr<Device> dev = std::make_shared<Device>();
  std::vector<HidDeviceInfo> enumerate(std::uint16_t, std::uint16_t) override { return {dev->info_}; }
  std::shared_ptr<HidDevice> open(const HidDeviceInfo&) override { return dev; }
  void setListener(HidListener*) override {}
};

// The test thread plays the main thread: it waits for posted items and
// drains them.
class Dispatcher : public LinkDispatcherBase {
 public:
  void restartKeepAlive(LinkCore&, int) override {}
  void stopKeepAlive(LinkCore&) override {}
  bool waitAndDrain(std::chrono::milliseconds limit) {
    {
      std::unique_lock l(m_);
      if (!cv_.wait_for(l, limit, [this] { return woken_; })) return false;
      woken_ = false;
    }
    drain();
    return true;
  }

 protected:
  void wake() override {
    std::lock_guard g(m_);
    woken_ = true;
    cv_.notify_all();
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool woken_ = false;
};

ByteSeq replyFrame(std::uint8_t code, std::span<const std::uint8_t> payload) {
  return linktest::reply(code, ByteSeq(payload.begin(), payload.end()));
}

}  // namespace

DSP_FUZZ_TARGET(hid_reports) {
  if (size == 0) return 0;
  const bool valid = (data[0] & 1) == 0;
  std::vector<ByteSeq> reports, expected;
  std::size_t i = 1;
  while (i < size) {
    if (valid) {
      const std::uint8_t code = data[i++];
      const std::size_t plen = i < size ? data[i++] % 56 : 0;
      ByteSeq payload(data + i, data + std::min(size, i + plen));
      payload.resize(plen);
      i = std::min(size, i + plen);
      ByteSeq r = replyFrame(code, payload);
      expected.push_back(r);
      const std::size_t room = hid::kReportData - r.size();
      std::size_t filler = 0;
      if (i < size) {
        const std::size_t want = data[i++] % (room + 1);
        filler = std::min(want, size - i);
      }
      r.insert(r.end(), data + i, data + i + filler);
      i += filler;
      reports.push_back(std::move(r));
    } else {
      const std::size_t want = data[i++] % (hid::kReportData + 1);
      const std::size_t len = std::min(want, size - i);
      reports.emplace_back(data + i, data + i + len);
      i += len;
    }
  }

  Backend backend;
  UsbHost host(backend);
  host.Enumerate();
  DSP_FUZZ_CHECK(host.HasHidDevice());
  Dispatcher disp;
  disp.setTrafficWanted(true);
  std::vector<ByteSeq> frames;
  std::vector<std::string> lines;
  disp.onCmdReceived = [&frames](const ByteSeq& f, std::uint32_t) { frames.push_back(f); };
  disp.onTraffic = [&lines](LinkKind, const std::string& line) { lines.push_back(line); };
  LUsbProc link(disp, host);
  host.SetLink(&link);
  DSP_FUZZ_CHECK(link.Open());

  for (const ByteSeq& r : reports) host.hidInputReport(*backend.dev, 0, r);
  const std::uint8_t markerText[] = {'e', 'n', 'd'};
  const ByteSeq marker = replyFrame(0x7E, markerText);
  ByteSeq markerReport = marker;
  markerReport.resize(hid::kReportData, 0);
  for (int k = 0; k < 32; ++k) host.hidInputReport(*backend.dev, 0, markerReport);
  const auto firstMarker = [&] { return std::find(frames.begin(), frames.end(), marker); };
  while (firstMarker() == frames.end()) DSP_FUZZ_CHECK(disp.waitAndDrain(std::chrono::seconds(10)));
  link.Close();
  host.SetLink(nullptr);

  // Each report handed over exactly its frame: length byte + 8 bytes, never
  // more than the report holds.
  DSP_FUZZ_CHECK(lines.size() >= reports.size());
  for (std::size_t r = 0; r < reports.size(); ++r) {
    const ByteSeq& rep = reports[r];
    const std::size_t n = rep.size() <= 4 ? rep.size() : std::min<std::size_t>(rep[4] + frame::kOverhead, rep.size());
    DSP_FUZZ_CHECK(lines[r] == "USB R 00  " + hexBytes(std::span<const std::uint8_t>(rep).first(n)));
  }
  const std::vector<ByteSeq> delivered(frames.begin(), firstMarker());
  for (const ByteSeq& f : delivered) {
    DSP_FUZZ_CHECK(frame::isCompleteFrame(f));
    DSP_FUZZ_CHECK(f[0] == frame::kDle && f[1] == frame::kStx);
    DSP_FUZZ_CHECK(f[f.size() - 3] == frame::kDle && f[f.size() - 2] == frame::kEtx);
  }
  if (valid) DSP_FUZZ_CHECK(delivered == expected);
  return 0;
}
