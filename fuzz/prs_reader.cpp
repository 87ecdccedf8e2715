// The ".prs" reader: length and tag check, loading into the model (with the
// commands a load sends) and the save that follows.
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "device/LCmd.h"
#include "device/LUnitControl.h"
#include "device/ModelHost.h"
#include "device/PresetFile.h"
#include "fuzz/FuzzTarget.h"

namespace {

class CountingHost : public ModelHost {
 public:
  std::size_t sent = 0;
  bool isUpdating() const override { return true; }
  void sendCommand(const LCmd& cmd, bool) override {
    sent += cmd.BuildFrame(1).size();
  }
  void flagCurveChanged(int) override {}
  std::uint8_t deviceId() const override { return 1; }
};

// Loads a file body; a file saved from what was loaded loads to the same file.
void loadAndResave(std::span<const std::uint8_t> body) {
  LUnitControl m;
  CountingHost host;
  m.SetHost(&host);
  auto coeffs = std::make_unique<FirCoeffSet>(fir::unitImpulses());
  const presetfile::LoadResult r = m.LoadPresetAndSend(body, *coeffs);
  if (!r.ok) return;
  DSP_FUZZ_CHECK(host.sent > 0);
  for (std::uint16_t t : presetfile::tapCounts(m.Block())) DSP_FUZZ_CHECK(t <= fir::kMaxTaps);

  const std::vector<std::uint8_t> saved = presetfile::build(m.Block(), *coeffs);
  DSP_FUZZ_CHECK(saved.size() == presetfile::kSize);
  DSP_FUZZ_CHECK(presetfile::check(saved) == presetfile::Error::None);
  LUnitControl again;
  auto coeffs2 = std::make_unique<FirCoeffSet>(fir::unitImpulses());
  DSP_FUZZ_CHECK(again.LoadPresetAndSend(std::span<const std::uint8_t>(saved).subspan(presetfile::kTagSize),
                                         *coeffs2)
                     .ok);
  DSP_FUZZ_CHECK(presetfile::build(again.Block(), *coeffs2) == saved);
}

// Loads `body` into a model that holds the known values of a saved file; a
// body the model refuses leaves the model and the coefficients as they were
// and sends nothing.
void refusedLeavesTheModel(std::span<const std::uint8_t> body) {
  LUnitControl m;
  m.SetGain(3, 123);
  m.SetChannelName(0, std::vector<std::uint8_t>{'k', 'e', 'p', 't'});
  CountingHost host;
  m.SetHost(&host);
  auto coeffs = std::make_unique<FirCoeffSet>(fir::unitImpulses());
  (*coeffs)[5][7] = 0.25f;
  const ParameterBlock before = m.Block();
  const auto coeffsBefore = std::make_unique<FirCoeffSet>(*coeffs);
  if (m.LoadPresetAndSend(body, *coeffs).ok) return;
  DSP_FUZZ_CHECK(std::memcmp(&before, &m.Block(), sizeof before) == 0);
  DSP_FUZZ_CHECK(*coeffs == *coeffsBefore);
  DSP_FUZZ_CHECK(host.sent == 0);
}

}  // namespace

DSP_FUZZ_TARGET(prs_reader) {
  const std::span<const std::uint8_t> in(data, size);
  refusedLeavesTheModel(in);
  // The input as a whole file.
  if (presetfile::check(in) == presetfile::Error::None) loadAndResave(in.subspan(presetfile::kTagSize));
  // The input laid over the body of a valid file, so that short inputs reach
  // the parameters and the coefficients too.
  LUnitControl base;
  std::vector<std::uint8_t> file = presetfile::build(base.Block(), fir::unitImpulses());
  const std::size_t n = std::min(size, presetfile::kBodySize);
  if (n > 0) std::memcpy(file.data() + presetfile::kTagSize, data, n);
  loadAndResave(std::span<const std::uint8_t>(file).subspan(presetfile::kTagSize));
  return 0;
}
