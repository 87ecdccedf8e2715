// The upload of the device state after connecting, with the real main window
// against the emulator: the exact request sequence, the model and the FIR
// coefficients afterwards, the progress window and the level poll.
#include <QAbstractButton>
#include <QAction>
#include <QElapsedTimer>
#include <QListWidget>
#include <QProgressBar>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "device/Commands.h"
#include "device/FirPageReader.h"
#include "device/LUnitControl.h"
#include "device/LinkCore.h"
#include "device/qt/FHidData.h"
#include "mainwindow/FMain.h"
#include "mainwindow/FProcess.h"
#include "mainwindow/FRecallPreset.h"
#include "mainwindow/FStorePreset.h"
#include "mainwindow/PresetRows.h"
#include "mainwindow/Forms.h"
#include "platform/Endpoints.h"
#include "tests/common/qt_pump.h"
#include "tests/common/window_set.h"
#include "tools/emulator/Emulator.h"
#include "tools/emulator/FakeHid.h"
#include "tools/emulator/Upload.h"

namespace {

using qtpump::pumpUntil;

std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

std::vector<std::uint32_t> ramp(int ch, int n) {
  std::vector<std::uint32_t> w;
  for (int i = 0; i < n; ++i) w.push_back(bits(0.25f * static_cast<float>(i + 1) - static_cast<float>(ch)));
  return w;
}

// What the editor must hold for a channel stored as `words`.
std::vector<std::uint32_t> expectedChannel(const std::vector<std::uint32_t>& words) {
  std::vector<std::uint32_t> e(2048, bits(0.0f));
  if (words.empty() || words[0] == 0xFFFFFFFFu) {
    e[0] = bits(1.0f);
    return e;
  }
  for (std::size_t i = 0; i < words.size() && i < 2048 && words[i] != 0xFFFFFFFFu; ++i) e[i] = words[i];
  return e;
}

class Upload : public ::testing::Test, public wintest::WindowSet {
 protected:
  void SetUp() override {
    shortTimings(20);
    ASSERT_TRUE(serve());
    useTcp();
  }
  void TearDown() override { close(); }

  void start() { open(); }

  std::vector<emu::FrameRecord> requests() { return em.device().received(); }

  void storeFir(const std::vector<std::uint32_t> (&ch)[8]) {
    em.device().withState([&](emu::DeviceState& s) {
      for (int c = 0; c < 8; ++c) emu::writeFirChannel(s, 0, c, ch[c]);
    });
  }

  void expectCoefficients(const std::vector<std::uint32_t> (&ch)[8]) {
    for (int c = 0; c < 8; ++c) {
      const auto e = expectedChannel(ch[c]);
      for (int i = 0; i < 2048; ++i)
        ASSERT_EQ(bits(main->FFirCoeffs[c][i]), e[static_cast<std::size_t>(i)]) << "channel " << c << " tap " << i;
    }
  }

};

enum class UploadMedium { Tcp, Pty, Hid };

class UploadOver : public Upload, public ::testing::WithParamInterface<UploadMedium> {
 protected:
  void SetUp() override {
    Upload::SetUp();
    auto& e = platform::endpoints();
    if (GetParam() == UploadMedium::Pty) {
      ASSERT_TRUE(em.startPty());
      e.deviceAddress = "0.0.0.0";
      const std::string path = em.ptyPath();
      e.serialPorts = [path] { return std::vector<std::string>{path}; };
    } else if (GetParam() == UploadMedium::Hid) {
      e.deviceAddress = "0.0.0.0";
      e.hidBackend = std::make_shared<emu::FakeHidBackend>(em);
    }
  }
};

INSTANTIATE_TEST_SUITE_P(Media, UploadOver,
                         ::testing::Values(UploadMedium::Tcp, UploadMedium::Pty, UploadMedium::Hid),
                         [](const auto& i) {
                           return std::string(i.param == UploadMedium::Tcp   ? "Tcp"
                                              : i.param == UploadMedium::Pty ? "Pty"
                                                                             : "Hid");
                         });

TEST_P(UploadOver, EmptyFirStoreExactSequenceModelAndLevelPoll) {
  // A device with stored presets, names, a current preset and its own block.
  emu::Block blk = emu::Device::defaultParams();
  for (std::size_t i = 2; i < 16; ++i) blk[i] = static_cast<std::uint8_t>('a' + i);
  blk[emu::block::recordOffset(3) + emu::block::out::kGain] = 123;
  blk[emu::block::kDelayUnit] = 2;
  em.device().setParams(blk);
  em.device().withState([](emu::DeviceState& s) {
    s.presetStored[2] = s.presetStored[19] = true;
    s.currentPreset = 3;
    std::memcpy(s.presetNames[2].data(), "Concert\0\0Hall ", 14);
  });
  start();
  ASSERT_TRUE(waitUploaded());

  const auto c = codes();
  const std::vector<std::uint8_t> handshake{MCS_CONNECT, MCS_IDENTIFY, MCS_LOCK_STATUS};
  std::vector<std::uint8_t> expected = handshake;
  expected.push_back(MCS_PRESET_TABLE);
  expected.push_back(MCS_CURRENT_PRESET);
  expected.insert(expected.end(), 20, MCS_PRESET_NAME);
  expected.insert(expected.end(), 8, MCS_FIR_PAGE);
  expected.insert(expected.end(), 17, MCS_GET_PARAM_CHUNK);
  expected.push_back(MCS_POLL);
  ASSERT_GE(c.size(), expected.size());
  EXPECT_EQ(std::vector<std::uint8_t>(c.begin(), c.begin() + static_cast<std::ptrdiff_t>(expected.size())), expected);
  // Payloads: names 0..19, pages of the channel starts (preset 0, low byte first), chunks 0..16.
  const auto r = requests();
  const int pages[8] = {0, 157, 315, 472, 630, 787, 945, 1102};
  for (int n = 0; n < 20; ++n) EXPECT_EQ(r[5 + n].bytes[6], n);
  for (int i = 0; i < 8; ++i) {
    const auto& b = r[25 + i].bytes;
    EXPECT_EQ(b[6], 0);
    EXPECT_EQ(b[7] | (b[8] << 8), pages[i]);
  }
  for (int k = 0; k < 17; ++k) EXPECT_EQ(r[33 + k].bytes[6], k);
  for (const auto& f : r) EXPECT_EQ(f.faults & ~emu::kFaultOverlap, 0u) << int(f.code);

  // The model equals the device's block (the head keeps the editor's value).
  const auto got = block::bytes(main->FModel->Block());
  for (std::size_t i = 2; i < 824; ++i) ASSERT_EQ(got[i], blk[i]) << i;
  EXPECT_EQ(main->FCurrentPreset, 3);
  EXPECT_TRUE(main->FModel->IsPresetStored(2));
  EXPECT_TRUE(main->FModel->IsPresetStored(19));
  EXPECT_FALSE(main->FModel->IsPresetStored(0));
  // Names: zero bytes shown as blanks; the others "Default Preset" replaced by
  // the device's (blank) names.
  const auto name = [](const PresetRows& rows, int preset) {
    const auto n = rows.NameOf(rows.RowOfPreset(preset));
    return std::string(n.begin(), n.end());
  };
  EXPECT_EQ(name(forms->fmRecallPreset->Rows(), 3), "Concert  Hall ");
  EXPECT_EQ(name(forms->fmStorePreset->Rows(), 3), "Concert  Hall ");
  EXPECT_EQ(name(forms->fmRecallPreset->Rows(), 20), std::string(14, ' '));
  const std::vector<std::uint32_t> none[8];
  expectCoefficients(none);

  // The progress window is closed, the bar at 17 of 17, the connect button on.
  TfmProcess* p = forms->fmProcess;
  EXPECT_FALSE(p->isVisible());
  EXPECT_EQ(p->ProgressBar->maximum(), 17);
  EXPECT_EQ(p->ProgressBar->value(), 17);
  EXPECT_TRUE(main->Find<QAbstractButton>("rzbMenuLink")->isEnabled());

  // The level poll repeats.
  const auto levels = [&] {
    int n = 0;
    for (auto code : codes()) n += code == MCS_LEVELS;
    return n;
  };
  EXPECT_TRUE(pumpUntil([&] { return levels() >= 5; }, 5000));
}

TEST_F(Upload, FirStoresOfEveryShapeAreReadExactly) {
  struct Case {
    const char* what;
    int taps[8];
  } cases[] = {
      {"channels ending mid-page", {100, 13, 1, 2047, 0, 26, 512, 7}},
      {"all 2048 taps", {2048, 2048, 2048, 2048, 2048, 2048, 2048, 2048}},
      {"end marker at a channel start after a full channel", {2048, 0, 2048, 0, 2045, 0, 1, 2048}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<std::uint32_t> ch[8];
    for (int c = 0; c < 8; ++c) ch[c] = ramp(c, k.taps[c]);
    em.device().reset();
    storeFir(ch);
    start();
    ASSERT_TRUE(waitUploaded(60000));
    expectCoefficients(ch);
    forms.reset();
    em.device().clearLog();
  }
}

TEST_F(Upload, DuplicatedFirPageRepliesDoNotShiftCoefficients) {
  std::vector<std::uint32_t> ch[8];
  for (int c = 0; c < 8; ++c) ch[c] = ramp(c, c == 0 ? 300 : 20 + c);
  storeFir(ch);
  // The pages a clean read asks for.
  int cleanPages = 0;
  {
    emu::DeviceState s;
    emu::resetPresetsAndFir(s);
    for (int c = 0; c < 8; ++c) emu::writeFirChannel(s, 0, c, ch[c]);
    std::array<emu::Handler, 256> t{};
    emu::installUploadHandlers(t);
    firpage::Reader reader;
    float scratch[8][2048];
    for (int p = 0;;) {
      ++cleanPages;
      std::uint32_t f = 0;
      const auto r = t[MCS_FIR_PAGE](s, CM_MCS_CMD(1, MCS_FIR_PAGE, 0, p & 0xFF, p >> 8), &f);
      const int n = reader.Read(r.front().Payload(), scratch);
      if (n >= firpage::kLastPage) break;
      p = n + 1;
    }
  }
  // A resend after a reply time-out on a loaded machine would count as a
  // request of its own: give the replies all the time they need.
  platform::timings().identifiedReplyMs = 20000;
  platform::timings().identifiedReplyUsbMs = 20000;
  // Every FIR page is answered twice.
  std::array<emu::Handler, 256> t{};
  emu::installUploadHandlers(t);
  const emu::Handler page = t[MCS_FIR_PAGE];
  em.device().setHandler(MCS_FIR_PAGE, [page](emu::DeviceState& s, const LCmd& c, std::uint32_t* f) {
    auto r = page(s, c, f);
    r.push_back(r.front());
    return r;
  });
  start();
  ASSERT_TRUE(waitUploaded(60000));
  expectCoefficients(ch);
  // The duplicates asked for nothing: one request per page of the clean read.
  int pageRequests = 0;
  for (auto code : codes()) pageRequests += code == MCS_FIR_PAGE;
  EXPECT_EQ(pageRequests, cleanPages);
}

TEST_F(Upload, TcpShortReplyMidUploadIsAnsweredByAResendAtOnce) {
  // The first parameter chunk's reply comes as its first 4 bytes alone. The
  // reply time-out is far beyond the wait: only the short read can send the
  // request again.
  platform::timings().identifiedReplyMs = 600000;
  em.device().setShortReplies(MCS_GET_PARAM_CHUNK, 1);
  emu::Block blk = emu::Device::defaultParams();
  blk[emu::block::recordOffset(5) + emu::block::out::kGain] = 77;
  em.device().setParams(blk);
  start();
  main->Find<QAction>("HidData")->trigger();
  ASSERT_TRUE(waitUploaded());

  const auto r = requests();
  std::vector<std::size_t> chunk0;
  for (std::size_t i = 0; i < r.size(); ++i)
    if (r[i].code == MCS_GET_PARAM_CHUNK && r[i].bytes[6] == 0) chunk0.push_back(i);
  ASSERT_EQ(chunk0.size(), 2u);
  EXPECT_EQ(chunk0[1], chunk0[0] + 1) << "sent again at once";
  int resent = 0;
  const QListWidget* lines = forms->fmHidData->hbHidData;
  for (int i = 0; i < lines->count(); ++i)
    resent += lines->item(i)->text().toStdString() == "NET RW " + hexBytes(r[chunk0[0]].bytes);
  EXPECT_EQ(resent, 1);
  EXPECT_EQ(block::bytes(main->FModel->Block())[emu::block::recordOffset(5) + emu::block::out::kGain], 77);
  EXPECT_EQ(main->FConnected, 1);
}

TEST_F(Upload, ProgressWindowNeverLeftOpenByAQuickUpload) {
  // The whole FIR read and the chunks take far less than the 100 ms before
  // the window shows: it must stay closed.
  start();
  ASSERT_TRUE(waitUploaded());
  QTest::qWait(250);
  EXPECT_FALSE(forms->fmProcess->isVisible());
}

TEST_F(Upload, ProgressWindowShowsDuringASlowUploadAndClosesAtItsEnd) {
  em.device().setDelay(std::chrono::milliseconds(15));
  start();
  ASSERT_TRUE(pumpUntil([&] { return forms->fmProcess->isVisible(); }, 10000));
  EXPECT_TRUE(forms->fmProcess->isModal());
  ASSERT_TRUE(waitUploaded());
  EXPECT_FALSE(forms->fmProcess->isVisible());
}

}  // namespace

namespace {

TEST_F(Upload, FirCoefficientsGoToTheWorkingSetAndToStoredPresets) {
  start();
  ASSERT_TRUE(waitUploaded());
  // InB: 13 taps to the working set; Out6: 2048 taps to preset 20, then
  // Out1 of preset 0 and InA of preset 5 erased.
  for (int i = 0; i < 2048; ++i) {
    main->SetInputFirCoef(1, i, bits(0.5f + static_cast<float>(i)));
    main->SetOutputFirCoef(5, i, bits(-0.25f * static_cast<float>(i)));
  }
  EXPECT_EQ(main->InputFirCoef(1, 12), 12.5f);
  EXPECT_EQ(main->OutputFirCoef(5, 2048), 0.0f);  // outside: nothing read
  em.device().withState([](emu::DeviceState& s) {
    emu::writeFirChannel(s, 0, 2, std::vector<std::uint32_t>(100, 0x3F000000u));
    emu::writeFirChannel(s, 5, 0, std::vector<std::uint32_t>(100, 0x3F000000u));
  });
  forms->fmProcess->ProgressBar->setRange(0, 10);
  forms->fmProcess->ProgressBar->setValue(0);
  main->SendFirCoeffs(1, 13);
  main->StoreFirCoeffs(20, 7, 2048);
  main->StoreFirCoeffs(20, 6, 0);  // no block, still counted
  main->EraseFirChannel(0, 2);
  main->EraseFirChannel(5, 0);
  EXPECT_EQ(forms->fmProcess->ProgressBar->value(), 2);
  const auto count = [&](std::uint8_t code) {
    int n = 0;
    for (auto c : codes()) n += c == code;
    return n;
  };
  ASSERT_TRUE(pumpUntil([&] { return count(MCS_ERASE_FIR_SECTOR) == 3; }, 10000));
  EXPECT_EQ(count(MCS_EXT_FIR), 2);
  EXPECT_EQ(count(MCS_FIR_EXT_EEPROM), 171);
  em.device().withState([&](emu::DeviceState& s) {
    for (int i = 0; i < 13; ++i) EXPECT_EQ(emu::firWord(s, 0, 1, i), bits(0.5f + static_cast<float>(i)));
    EXPECT_EQ(emu::firWord(s, 0, 1, 13), 0xFFFFFFFFu);
    for (int i = 0; i < 2048; ++i) ASSERT_EQ(emu::firWord(s, 20, 7, i), bits(-0.25f * static_cast<float>(i)));
    EXPECT_EQ(emu::firWord(s, 0, 2, 0), 0xFFFFFFFFu);
    EXPECT_EQ(emu::firWord(s, 5, 0, 99), 0xFFFFFFFFu);
  });
  for (const auto& f : em.device().received()) EXPECT_EQ(f.faults & ~emu::kFaultOverlap, 0u) << int(f.code);
}

}  // namespace
