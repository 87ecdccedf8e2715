// Preset store and recall, the preset file opened on-line, and the whole-unit
// upload and download, through the real main window and dialogs against the
// emulator over TCP on 127.0.0.1.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>

#include "device/Commands.h"
#include "device/LinkCore.h"
#include "device/LUnitControl.h"
#include "device/PresetFile.h"
#include "device/UnitFile.h"
#include "mainwindow/FInformation.h"
#include "mainwindow/FMain.h"
#include "mainwindow/FProcess.h"
#include "mainwindow/FRecallPreset.h"
#include "mainwindow/FStoreName.h"
#include "mainwindow/FStorePreset.h"
#include "mainwindow/Forms.h"
#include "platform/Endpoints.h"
#include "platform/FileDialogs.h"
#include "tests/common/qt_pump.h"
#include "tests/common/window_set.h"
#include "tools/emulator/Emulator.h"
#include "tools/emulator/FakeHid.h"
#include "tools/emulator/Handlers.h"

namespace {

using wintest::FakeDialogs;
using Command = wintest::Frame;

// Parses each frame the emulator logged into its command code and payload, in arrival order, so
// the frames can be compared with expected commands.
std::vector<Command> commandsOf(const std::vector<emu::FrameRecord>& frames) {
  std::vector<Command> out;
  for (const auto& f : frames) {
    const LCmd c(f.bytes, 1);
    out.push_back({c.Code(), c.Payload()});
  }
  return out;
}

// Without the level polls and keep-alive polls that may fall in between.
std::vector<Command> withoutPolls(std::vector<Command> v) {
  // Level and keep-alive polls are sent on timers at any moment. Dropping them leaves the commands
  // of the operation under test, whose order can then be compared.
  std::erase_if(v, [](const Command& c) { return c.code == MCS_LEVELS || c.code == MCS_POLL; });
  return v;
}

bool hasCode(const std::vector<Command>& v, std::uint8_t code) {
  return std::any_of(v.begin(), v.end(), [code](const Command& c) { return c.code == code; });
}

// A slot with a parameter block and FIR of its own (preset number p).
void storeSlot(emu::DeviceState& s, int p) {
  // Slot index n is p - 1, so preset 4 fills slot 3; the FIR region below is taken at 65536 * p
  // instead.
  const auto n = static_cast<std::size_t>(p - 1);
  emu::Block b = emu::Device::defaultParams();
  b[0] = 0xFF;
  // Six characters plus spaces. For example, "Slot 4" padded to 14 bytes is the name copied into
  // the block and the name list.
  const std::string name = "Slot " + std::to_string(p) + "         ";
  std::memcpy(b.data() + emu::block::kPresetName, name.data(), 14);
  // Gains and a delay that differ per slot.
  for (int ch = 0; ch < 8; ++ch) {
    const std::size_t r = emu::block::recordOffset(ch);
    // Channels 0 and 1 use the input record's gain offset and the rest use the output one. For
    // example, preset 4, channel 3 gets 100 + 40 + 3 = 143.
    emu::put16(b, r + (ch < 2 ? emu::block::in::kGain : emu::block::out::kGain),
               static_cast<std::uint16_t>(100 + 10 * p + ch));
  }
  // InB with 40 taps of its own, Out2 with 24; the rest empty.
  emu::put16(b, emu::block::recordOffset(1) + emu::block::in::kFirTaps, 40);
  b[emu::block::recordOffset(3) + emu::block::out::kFir] = 4;  // coefficients from a file
  emu::put16(b, emu::block::recordOffset(3) + emu::block::out::kFir + 6, 24);
  s.presetBlocks[n] = b;
  s.presetStored[n] = true;
  std::memcpy(s.presetNames[n].data(), name.data(), 14);
  // The FIR store is grown once to 21 regions of 64 KiB filled with 0xFF; later calls keep what
  // earlier slots wrote.
  if (s.firStore.size() < 21u * 65536u) s.firStore.assign(21u * 65536u, 0xFF);
  auto putWord = [&](int ch, int w, float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    // The offset is region p, then 8192 bytes per channel, then 4 bytes per word, stored low byte
    // first. For example, preset 4, channel 1, word 2 is at 262144 + 8192 + 8.
    const std::size_t at = 65536u * static_cast<std::size_t>(p) + 8192u * static_cast<std::size_t>(ch) + 4u * w;
    for (int i = 0; i < 4; ++i) s.firStore[at + i] = static_cast<std::uint8_t>(bits >> (8 * i));
  };
  for (int w = 0; w < 40; ++w) putWord(1, w, 0.01f * static_cast<float>(w + p));
  for (int w = 0; w < 24; ++w) putWord(3, w, -0.02f * static_cast<float>(w + p));
}

// Main window and forms against the emulator. The constructor prepares, links and opens them; the
// destructor takes them down again.
class Rig : public wintest::WindowSet {
 public:
  // Over TCP on 127.0.0.1, or over the fake HID backend (whose hang-up is an
  // unplug the editor sees at once).
  explicit Rig(const std::function<void(emu::DeviceState&)>& setup = {}, bool overHid = false)
      : WindowSet(std::make_shared<wintest::NoHid>()) {
    EXPECT_TRUE(serve()) << em.error();
    // The state is prepared before the window opens, so the first read after connecting already
    // sees the prepared slots.
    if (setup) em.device().withState(setup);
    if (overHid) {
      fakeHid = std::make_shared<emu::FakeHidBackend>(em);
      // The fake HID backend is placed in the shared endpoints; the destructor resets it again
      // before closing.
      platform::endpoints().hidBackend = fakeHid;
    } else {
      useTcp();
    }
    shortTimings(100);
    platform::setFileDialogs(&dialogs);
    open(false);
  }
  ~Rig() {
    // Forms are destroyed first. Then the file-dialog hook and the HID backend are cleared, and
    // the window set is closed.
    forms.reset();
    platform::setFileDialogs(nullptr);
    platform::endpoints().hidBackend.reset();
    fakeHid.reset();
    close();
  }

  TfmProcess& process() { return *forms->fmProcess; }

  template <class Pred>
  bool pumpUntil(Pred pred, int ms = 8000) {
    return qtpump::pumpUntil(pred, ms);
  }
  void pumpFor(int ms) { qtpump::pumpFor(ms); }

  // Waits until connected, the device state read, level polling running.
  // The link idle as well: the upload's closing poll is answered with an
  // acknowledgement, and one still on its way when a test starts an
  // operation would be taken as that operation's.
  bool connect() {
    if (pumpUntil([this] { return ready() && levelPolling(); }, 15000)) return true;
    // On a timeout, the failure lists the link flags and the codes received, cut to 300
    // characters.
    std::string seen;
    for (const auto& c : received()) seen += " " + std::to_string(c.code);
    ADD_FAILURE() << "not ready: connected " << int(m().FConnected) << " online " << int(m().FDeviceOnline)
                  << " ack " << m().FAckState << " op " << m().FOperation << " process "
                  << process().isVisible() << " polling " << levelPolling() << " codes" << seen.substr(0, 300);
    return false;
  }

  std::vector<Command> received() { return commandsOf(em.device().received()); }

  std::shared_ptr<emu::FakeHidBackend> fakeHid;
  FakeDialogs dialogs;
};

}  // namespace

// Storing through the dialogs sends the padded name first and then the store command with the
// preset number.
TEST(Presets, StoreThroughTheDialogs) {
  Rig rig;
  ASSERT_TRUE(rig.connect());
  // Clearing the log after connecting keeps the connect-time reads out of what the test compares.
  rig.em.device().clearLog();

  // Row 6 of the store list is preset 7. The store command carries 7, the preset label reads U07,
  // and the recall list holds the name at 7.
  rig.forms->fmStorePreset->vledPresetNameSelectCell(6);
  TfmStoreName& name = *rig.forms->fmStoreName;
  ASSERT_TRUE(name.isVisible());
  name.edName->setText("abc");
  name.btnOKClick();

  bool stored = false;
  ASSERT_TRUE(rig.pumpUntil([&] {
    rig.em.device().withState([&](emu::DeviceState& s) { stored = s.presetStored[6]; });
    return stored && rig.ready();
  }));
  const std::vector<Command> got = withoutPolls(rig.received());
  // Names go out padded with spaces to 14 bytes.
  const ByteSeq abc = {'a', 'b', 'c', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  ASSERT_GE(got.size(), 2u);
  EXPECT_EQ(got[0], (Command{MCS_PRESETNAME, abc}));
  EXPECT_EQ(got[1], (Command{MCS_STORE_PRESET, {7}}));
  // The closing poll follows the store's acknowledgement.
  EXPECT_TRUE(rig.pumpUntil([&] {
    const auto all = rig.received();
    // The search for a poll starts at the store command, so a poll logged before it does not
    // count.
    const auto store = std::find(all.begin(), all.end(), Command{MCS_STORE_PRESET, {7}});
    return std::find_if(store, all.end(), [](const Command& c) { return c.code == MCS_POLL; }) != all.end();
  }));

  const PresetRows::Name expect = PresetRows::FieldOf(abc);
  EXPECT_EQ(rig.forms->fmStorePreset->Rows().NameOf(6), expect);
  EXPECT_EQ(rig.forms->fmRecallPreset->Rows().NameOf(7), expect);
  EXPECT_EQ(rig.m().Find<QLabel>("lbPstNum")->text(), "U07");
  EXPECT_TRUE(rig.m().FModel->IsPresetStored(6));
  rig.em.device().withState([&](emu::DeviceState& s) {
    EXPECT_EQ(0, std::memcmp(s.presetNames[6].data(), abc.data(), 14));
    // The stored block holds the name from byte 2, the preset name's place in the block.
    EXPECT_EQ(0, std::memcmp(s.presetBlocks[6].data() + 2, abc.data(), 14));
  });
}

TEST(Presets, RecallWithADelayedAcknowledgement) {
  Rig rig([](emu::DeviceState& s) { storeSlot(s, 4); });
  ASSERT_TRUE(rig.connect());
  rig.em.device().clearLog();
  // With hold on, the emulator keeps its replies back, so the recall waits on the device while the
  // progress bar is checked.
  rig.em.device().setHold(true);

  rig.forms->fmRecallPreset->vledPresetNameSelectCell(4);
  rig.forms->fmStoreName->btnOKClick();
  ASSERT_TRUE(rig.pumpUntil([&] { return rig.em.device().heldCount() > 0; }));
  // The bar moves while the device recalls.
  EXPECT_TRUE(rig.pumpUntil(
      [&] { return rig.process().isVisible() && rig.process().ProgressBar->value() > 0; }, 5000));
  // Hold is turned off before the held replies are released, so nothing sent afterwards is held.
  rig.em.device().setHold(false);
  rig.em.device().releaseHeld();

  ASSERT_TRUE(rig.pumpUntil([&] { return rig.ready(); }, 20000));
  const auto got = withoutPolls(rig.received());
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got[0], (Command{MCS_RECALL_PRESET, {4}}));
  EXPECT_TRUE(hasCode(got, MCS_FIR_PAGE));
  EXPECT_TRUE(hasCode(got, MCS_GET_PARAM_CHUNK));
  // A recall reads the parameters and FIR pages back, but not the preset table, the names or the
  // current preset number.
  EXPECT_FALSE(hasCode(got, MCS_PRESET_TABLE));
  EXPECT_FALSE(hasCode(got, MCS_PRESET_NAME));
  EXPECT_FALSE(hasCode(got, MCS_CURRENT_PRESET));

  // The model is the recalled slot: parameters and coefficients.
  emu::Block slot{};
  std::vector<std::uint8_t> region;
  rig.em.device().withState([&](emu::DeviceState& s) {
    slot = s.presetBlocks[3];
    // Preset 4 sits in slot 3 but in FIR region 4, as storeSlot wrote them.
    region.assign(s.firStore.begin() + 65536 * 4, s.firStore.begin() + 65536 * 5);
  });
  const auto model = rig.modelBlock();
  // Bytes 2 to 809 of the slot, from the name on, must equal the model's block.
  EXPECT_TRUE(std::equal(slot.begin() + 2, slot.begin() + 810, model.begin() + 2));
  for (int w = 0; w < 40; ++w) {
    float v;
    // InB is channel 1, the second 8192-byte area of the region; its 40 words must equal the
    // model's coefficients.
    std::memcpy(&v, region.data() + 8192 + 4 * w, 4);
    EXPECT_EQ(rig.m().FFirCoeffs[1][w], v) << w;
  }
  EXPECT_EQ(rig.m().Find<QLabel>("lbPstNum")->text(), "U04");
}

// A preset file opened while on-line is sent in the order presetfile gives. Afterwards the device
// holds the file's block and coefficients.
TEST(Presets, OpenedFileIsSentInOrderAndReadsBackEqual) {
  // The file: the default block with changes, and coefficients on two channels.
  LUnitControl source;
  source.SetGain(0, 200);
  source.SetMute(3, 1);
  source.SetInputFirTaps(0, 30);
  FirCoeffSet coeffs = fir::unitImpulses();
  // InA gets 30 taps with coefficients 0.03, 0.06 and so on up to 0.90.
  for (int i = 0; i < 30; ++i) coeffs[0][static_cast<std::size_t>(i)] = 0.03f * static_cast<float>(i + 1);
  const std::vector<std::uint8_t> file = presetfile::build(source.Block(), coeffs);

  Rig rig;
  QTemporaryDir dir;
  const QString path = dir.filePath("set.prs");
  ASSERT_TRUE(wintest::writeFile(path, file));
  ASSERT_TRUE(rig.connect());
  rig.em.device().clearLog();
  rig.dialogs.next = path;

  // What the file must send: its commands in their order, the levels request last.
  LUnitControl expectModel;
  FirCoeffSet expectCoeffs = fir::unitImpulses();
  // The expected frames come from loading the file's bytes after its tag into a fresh model.
  // presetfile is then asked for the commands that model sends.
  const auto loaded = presetfile::load(std::span(file).subspan(presetfile::kTagSize), expectModel.Block(), expectCoeffs);
  std::vector<Command> expect;
  for (const LCmd& c : presetfile::sendCommands(expectModel.Block(), expectCoeffs, loaded.fir, 1))
    expect.push_back({c.Code(), c.Payload()});
  expect.push_back({MCS_LEVELS, {}});

  rig.m().OpenPresetFile();
  ASSERT_TRUE(rig.pumpUntil([&] { return rig.ready(); }, 20000));
  std::vector<Command> got = rig.received();
  // Keep-alive polls may fall in between; the level polling is stopped.
  std::erase_if(got, [](const Command& c) { return c.code == MCS_POLL; });
  ASSERT_GE(got.size(), expect.size());
  // Frames after the expected ones are not compared.
  got.resize(expect.size());
  EXPECT_EQ(got.front(), (Command{MCS_MUTE, {0, 1}}));
  EXPECT_TRUE(got == expect);

  // The device now holds the file.
  const emu::Block dev = rig.em.device().params();
  // Block byte i is file byte i + 14, so block byte 2, where the name starts, is file byte 16.
  for (std::size_t i = 2; i < 810; ++i) EXPECT_EQ(dev[i], file[16 + i - 2]) << "block byte " << i;
  std::vector<std::uint8_t> region;
  rig.em.device().withState([&](emu::DeviceState& s) { region.assign(s.firStore.begin(), s.firStore.begin() + 65536); });
  // The file's coefficients land in FIR region 0, the first 64 KiB.
  EXPECT_TRUE(std::equal(region.begin(), region.end(), file.begin() + presetfile::kFirOffset));
}

// One rig uploads a unit into a file; the unit has presets 2 and 5 and an EEPROM whose bytes
// differ. A fresh rig downloads that file, and its device must end up matching the first one.
TEST(Presets, UnitUploadAndDownloadRoundTrip) {
  QTemporaryDir dir;
  const QString path = dir.filePath("unit.unt");
  emu::DeviceState source;
  {
    Rig rig([](emu::DeviceState& s) {
      storeSlot(s, 2);
      storeSlot(s, 5);
      // EEPROM bytes 0 to 20 hold 0x30 up to 0x44.
      for (int i = 0; i < 21; ++i) s.eeprom[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(0x30 + i);
    });
    ASSERT_TRUE(rig.connect());
    const float before = rig.m().FFirCoeffs[1][3];
    // The dialog returns a name without an extension; the file written is unit.unt.
    rig.dialogs.next = dir.filePath("unit");
    rig.em.device().clearLog();
    rig.m().UploadUnit();
    ASSERT_TRUE(rig.pumpUntil([&] {
      const auto got = rig.received();
      // Besides the file and a ready link, the wait also needs select preset 21 in the log.
      return QFile(path).exists() && rig.ready() &&
             std::find(got.begin(), got.end(), Command{MCS_SELECT_PRESET, {21}}) != got.end();
    }, 30000));
    // The whole unit image is 1326997 bytes.
    EXPECT_EQ(QFile(path).size(), 1326997);
    const auto got = withoutPolls(rig.received());
    EXPECT_EQ(got.front(), (Command{MCS_READ_EEPROM, {0, 0, 21}}));
    // The working set's coefficients are untouched by the upload.
    EXPECT_EQ(rig.m().FFirCoeffs[1][3], before);
    rig.em.device().withState([&](emu::DeviceState& s) { source = s; });
  }

  Rig rig;
  ASSERT_TRUE(rig.connect());
  rig.dialogs.next = path;
  rig.m().OpenUnitFile();
  // The window is disabled as soon as the download starts.
  EXPECT_FALSE(rig.m().isEnabled());
  std::size_t resets = 0;
  ASSERT_TRUE(rig.pumpUntil([&] {
    rig.em.device().withState([&](emu::DeviceState& s) { resets = s.mcuResets; });
    // The download ends with an MCU reset and a disconnect, and the window is enabled again by
    // then.
    return resets > 0 && !rig.m().FConnected;
  }, 60000));
  EXPECT_TRUE(rig.m().isEnabled());
  rig.em.device().withState([&](emu::DeviceState& s) {
    // EEPROM byte 0 is left out; bytes 1 to 20 must match the uploaded unit.
    EXPECT_TRUE(std::equal(s.eeprom.begin() + 1, s.eeprom.begin() + 21, source.eeprom.begin() + 1));
    for (std::size_t n = 0; n < 20; ++n) {
      EXPECT_EQ(s.presetStored[n], source.presetStored[n]) << n;
      if (!source.presetStored[n]) continue;
      EXPECT_TRUE(std::equal(s.presetBlocks[n].begin(), s.presetBlocks[n].begin() + 809,
                             source.presetBlocks[n].begin()))
          << n;
    }
    // FIR regions from 1 on are compared; region 0 is not.
    EXPECT_TRUE(std::equal(s.firStore.begin() + 65536, s.firStore.end(), source.firStore.begin() + 65536));
  });
}

// A hang-up in the middle of each transfer leaves nothing that acts on the
// next connection: no late store, no reset and disconnect, no disabled window.
TEST(Presets, HangUpMidTransferLeavesTheNextConnectionClean) {
  QTemporaryDir dir;
  // A unit file with one stored preset, for the download case.
  {
    unitfile::UnitImage unit;
    for (auto& r : unit.records) unitfile::clear(r);
    // Record 0 gets 1 and 0xFF in its first two preset bytes; every other record is cleared.
    unit.records[0].preset[0] = 1;
    unit.records[0].preset[1] = 0xFF;
    const auto bytes = unitfile::write(unit);
    ASSERT_TRUE(wintest::writeFile(dir.filePath("one.unt"), bytes));
  }
  {
    LUnitControl source;
    const auto bytes = presetfile::build(source.Block(), fir::unitImpulses());
    ASSERT_TRUE(wintest::writeFile(dir.filePath("one.prs"), bytes));
  }

  struct Case {
    const char* name;
    // The handler for this command is replaced by one that answers nothing, so the transfer stalls
    // there until the hang-up.
    std::uint8_t hangOn;  // the command whose arrival hangs up
    std::function<void(Rig&)> start;
  };
  const Case cases[] = {
      {"store", MCS_PRESETNAME,
       [](Rig& r) { r.m().StorePreset(2, PresetRows::FieldOf(ByteSeq{'x'})); }},
      {"recall", MCS_RECALL_PRESET, [](Rig& r) { r.m().RecallPreset(1); }},
      {"preset file", MCS_PEQ,
       [&dir](Rig& r) {
         r.dialogs.next = dir.filePath("one.prs");
         r.m().OpenPresetFile();
       }},
      {"unit upload", MCS_PRESET_CHUNK, [](Rig& r) { r.m().UploadUnit(); }},
      {"unit download", MCS_DOWNLOAD,
       [&dir](Rig& r) {
         r.dialogs.next = dir.filePath("one.unt");
         r.m().OpenUnitFile();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Over HID with preset 1 stored, so the recall and the upload have a slot to move.
    Rig rig([](emu::DeviceState& s) { storeSlot(s, 1); }, true);
    ASSERT_TRUE(rig.connect());
    rig.em.device().setHandler(c.hangOn, [](emu::DeviceState&, const LCmd&, std::uint32_t*) {
      return std::vector<LCmd>{};
    });
    c.start(rig);
    // The hang-up comes only once the command has arrived, so the operation is caught mid-way.
    ASSERT_TRUE(rig.pumpUntil([&] { return hasCode(rig.received(), c.hangOn); }));
    rig.em.device().hangUp();
    ASSERT_TRUE(rig.pumpUntil([&] { return !rig.m().FDeviceOnline; }, 20000));
    // Going offline must clear the acknowledgement state, the operation and the upload mode, hide
    // the progress window and enable the main window.
    EXPECT_EQ(rig.m().FAckState, 0);
    EXPECT_EQ(rig.m().FOperation, 0);
    EXPECT_EQ(rig.m().FPresetUploadMode, 0);
    EXPECT_TRUE(rig.m().isEnabled());
    EXPECT_FALSE(rig.process().isVisible());

    // The next connection.
    rig.em.device().reset();
    rig.em.device().withState([](emu::DeviceState& s) { storeSlot(s, 1); });
    rig.pumpFor(50);
    rig.fakeHid->plug();
    rig.pumpFor(50);
    // The link is opened by hand only if plugging in did not start it.
    if (!rig.m().FLinkOpening && !rig.m().FDeviceOnline) rig.m().rzbMenuLinkClick();
    ASSERT_TRUE(rig.connect());
    // Another 400 ms, so any late store, reset or select left over from the hung-up operation
    // would reach the log.
    rig.pumpFor(400);
    const auto got = rig.received();
    EXPECT_FALSE(hasCode(got, MCS_STORE_PRESET));
    EXPECT_FALSE(hasCode(got, MCS_MCU_RESET));
    EXPECT_FALSE(hasCode(got, MCS_SELECT_PRESET));
    EXPECT_TRUE(rig.m().FConnected);
    EXPECT_TRUE(rig.m().isEnabled());
  }
}

// Files that cannot be used or written reach the user as their message and
// send nothing.
TEST(Presets, FileErrorsAreReportedAndSendNothing) {
  QTemporaryDir dir;
  // Writes n bytes of 'd' with the first 16 replaced by a fixed header string, and returns the
  // path.
  const auto writeBytes = [&](const QString& name, std::size_t n) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray b(static_cast<qsizetype>(n), 'd');
    b.replace(0, 16, "***KT-41RV012***");
    f.write(b);
    return dir.filePath(name);
  };
  Rig rig;
  ASSERT_TRUE(rig.connect());
  TfmInformation& info = *rig.forms->fmInformation;
  struct Case {
    const char* name;
    std::function<void()> run;
    // key names the language text the information form must show.
    const char* key;
  };
  const Case cases[] = {
      {"save into a missing folder",
       [&] {
         rig.dialogs.next = dir.filePath("missing/x.prs");
         rig.m().SavePresetFile();
       },
       "SID_INFO_ERROR_FILE"},
      {"preset file one byte short",
       [&] {
         // One byte below the preset file's size.
         rig.dialogs.next = writeBytes("short.prs", presetfile::kSize - 1);
         rig.m().OpenPresetFile();
       },
       "SID_INFO_ERROR_FILE"},
      {"unit file one byte short",
       [&] {
         rig.dialogs.next = writeBytes("short.unt", unitfile::kSize - 1);
         rig.m().OpenUnitFile();
       },
       "SID_INFO_ERROR_DOWNLAOD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The information form is hidden first, so its being visible afterwards comes from this case.
    info.hide();
    rig.em.device().clearLog();
    c.run();
    EXPECT_TRUE(info.isVisible());
    EXPECT_EQ(info.lbMessage->text(), rig.m().LangText(c.key));
    rig.pumpFor(100);
    // After 100 ms nothing but polls has been sent, and no operation is left running.
    EXPECT_TRUE(withoutPolls(rig.received()).empty());
    EXPECT_EQ(rig.m().FOperation, 0);
    EXPECT_EQ(rig.m().FAckState, 0);
    EXPECT_TRUE(rig.m().isEnabled());
  }
  // The failed save leaves no file behind.
  EXPECT_FALSE(QFile::exists(dir.filePath("missing/x.prs")));
}

// Each block of a download goes to the slot of the record's position in the
// file, whatever preset number the record carries.
TEST(Presets, DownloadSlotComesFromTheRecordPosition) {
  QTemporaryDir dir;
  unitfile::UnitImage unit;
  for (auto& r : unit.records) unitfile::clear(r);
  auto& r = unit.records[2];
  r.preset.fill(0);
  r.preset[0] = 9;  // a number that disagrees with the position
  r.preset[1] = 0xFF;
  std::memcpy(r.preset.data() + 3, "Third slot    ", 14);
  const auto bytes = unitfile::write(unit);
  const QString path = dir.filePath("pos.unt");
  ASSERT_TRUE(wintest::writeFile(path, bytes));
  Rig rig;
  ASSERT_TRUE(rig.connect());
  rig.dialogs.next = path;
  rig.m().OpenUnitFile();
  std::size_t resets = 0;
  ASSERT_TRUE(rig.pumpUntil([&] {
    rig.em.device().withState([&](emu::DeviceState& s) { resets = s.mcuResets; });
    return resets > 0;
  }, 30000));
  rig.em.device().withState([&](emu::DeviceState& s) {
    EXPECT_TRUE(s.presetStored[2]);
    EXPECT_FALSE(s.presetStored[8]);
    EXPECT_EQ(0, std::memcmp(s.presetNames[2].data(), "Third slot    ", 14));
  });
  for (const Command& c : rig.received()) {
    if (c.code == MCS_DOWNLOAD) {
      // Every download frame names slot 2 in its second payload byte, not preset 9.
      EXPECT_EQ(c.payload.at(1), 2);
    }
  }
}

// A factory reset empties the device's presets, and the whole state is read
// again: every stored flag and name of both lists.
TEST(Presets, FactoryResetReadsEverythingAgain) {
  Rig rig([](emu::DeviceState& s) { storeSlot(s, 3); });
  ASSERT_TRUE(rig.connect());
  // Preset 3 is stored in slot 2 before the reset, and the recall list shows its name at 3.
  ASSERT_TRUE(rig.m().FModel->IsPresetStored(2));
  const std::string before = "Slot 3        ";
  ASSERT_EQ(rig.forms->fmRecallPreset->Rows().NameOf(3), PresetRows::FieldOf(ByteSeq(before.begin(), before.end())));
  rig.em.device().clearLog();
  rig.m().RunFactoryReset();
  ASSERT_TRUE(rig.pumpUntil([&] {
    return hasCode(rig.received(), MCS_PRESET_TABLE) && rig.ready();
  }, 20000));
  const auto got = withoutPolls(rig.received());
  EXPECT_EQ(got.front(), (Command{MCS_FACTORY_RESET, {}}));
  // The reset goes first, and the preset table is read straight after it.
  EXPECT_EQ(got.at(1), (Command{MCS_PRESET_TABLE, {}}));
  EXPECT_TRUE(hasCode(got, MCS_PRESET_NAME));
  EXPECT_FALSE(rig.m().FModel->IsPresetStored(2));
  // Before the reset the lists showed "Slot 3"; now the device's blank name.
  EXPECT_EQ(rig.forms->fmRecallPreset->Rows().NameOf(3), PresetRows::FieldOf(ByteSeq(14, ' ')));
  EXPECT_EQ(rig.forms->fmStorePreset->Rows().NameOf(2), PresetRows::FieldOf(ByteSeq(14, ' ')));
}

TEST(PresetFileDialogs, TheOverwriteQuestionIsAboutTheNameWritten) {
  Rig rig;
  QTemporaryDir dir;
  const QByteArray old("an older file");
  const auto put = [&](const char* name) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(old);
  };
  const auto content = [&](const char* name) {
    QFile f(dir.filePath(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  put("x.prs");
  put("y.Prs.prs");
  QAction* save = rig.m().Find<QAction>("Save");
  ASSERT_NE(save, nullptr);
  // Queued dialogs take their answers from lists: saves gives each chosen path and replace each
  // answer to the overwrite question, while asked records each path asked about.
  rig.dialogs.queued = true;
  struct Case {
    const char* typed;
    const char* written;
  };
  // Typed names and the names written: x.PRS and x give x.prs, and y.Prs gives y.Prs.prs. The
  // question always names the file written.
  for (const Case& c : {Case{"x.PRS", "x.prs"}, Case{"x", "x.prs"}, Case{"y.Prs", "y.Prs.prs"}}) {
    SCOPED_TRACE(c.typed);
    // No: the save dialog again (cancelled here); nothing is written.
    rig.dialogs.asked.clear();
    rig.dialogs.saves = {dir.filePath(c.typed)};
    rig.dialogs.replace = {false};
    save->trigger();
    EXPECT_EQ(rig.dialogs.asked, QStringList{dir.filePath(c.written)});
    // Answering no leaves the old content in place.
    EXPECT_EQ(content(c.written), old);
    // Yes: replaced.
    rig.dialogs.saves = {dir.filePath(c.typed)};
    rig.dialogs.replace = {true};
    save->trigger();
    EXPECT_EQ(content(c.written).size(), static_cast<qsizetype>(presetfile::kSize));
    // The old content is put back for the next case that names the same file.
    put(c.written);
  }
  // A name no file has is written without a question.
  rig.dialogs.asked.clear();
  rig.dialogs.saves = {dir.filePath("new.Prs")};
  save->trigger();
  EXPECT_TRUE(rig.dialogs.asked.isEmpty());
  // new.Prs is written as new.Prs.prs with no question, since no such file existed.
  EXPECT_EQ(content("new.Prs.prs").size(), static_cast<qsizetype>(presetfile::kSize));
  rig.dialogs.queued = false;
}

TEST(Presets, EachRefusedFirChannelOfAnOpenedFileIsReported) {
  // InB and Out2 each hold a coefficient above 50.0 after their first word.
  LUnitControl source;
  FirCoeffSet coeffs = fir::unitImpulses();
  for (int ch : {1, 3}) {
    for (int i = 0; i < 16; ++i) coeffs[static_cast<std::size_t>(ch)][static_cast<std::size_t>(i)] = 0.01f;
    // The first word, 35.0, is not refused; word 10, at 60.0, is.
    coeffs[static_cast<std::size_t>(ch)][0] = 35.0f;
    coeffs[static_cast<std::size_t>(ch)][10] = 60.0f;
  }
  // 16 taps each on InB and outputs[1], so word 10 lies within the used taps.
  source.Block().inputs[1].firTaps = 16;
  source.Block().outputs[1].filter.fir.taps = 16;
  const std::vector<std::uint8_t> file = presetfile::build(source.Block(), coeffs);
  QTemporaryDir dir;
  const QString path = dir.filePath("refused.prs");
  ASSERT_TRUE(wintest::writeFile(path, file));

  Rig rig;
  ASSERT_TRUE(rig.connect());
  TfmInformation& info = *rig.forms->fmInformation;
  rig.dialogs.next = path;
  rig.m().Find<QAction>("Open")->trigger();
  // One information per refused channel, each waiting for OK before the next is shown.
  for (int shown = 1; shown <= 2; ++shown) {
    SCOPED_TRACE(shown);
    ASSERT_TRUE(rig.pumpUntil([&] { return info.isVisible(); }));
    EXPECT_EQ(info.lbMessage->text(), "FIR Coefficient Error!!");
    info.btnOK->click();
  }
  ASSERT_TRUE(rig.pumpUntil([&] { return rig.ready(); }, 20000));
  rig.pumpFor(100);
  EXPECT_FALSE(info.isVisible()) << "one message per refused channel";
  // The refused channels keep 1.0, the unit impulse's first word, rather than the file's 35.0.
  EXPECT_EQ(rig.m().InputFirCoef(1, 0), 1.0f);
  EXPECT_EQ(rig.m().OutputFirCoef(1, 0), 1.0f);
}

TEST(Presets, InputsTakeNoCutFilterOrFirSettings) {
  // An input has no cut filters and no FIR settings: its setters change
  // nothing and send nothing (the device refuses such a frame).
  Rig rig;
  ASSERT_TRUE(rig.connect());
  LUnitControl& m = *rig.m().FModel;
  const ParameterBlock before = m.Block();
  rig.em.device().clearLog();
  const OutputFilterSettings xo{1, 50, 200, 3, 7, FirSettings{3, 2, 90, 250, 5}};
  for (int ch : {0, 1}) {
    m.SetHighPass(ch, xo);
    m.SetLowPass(ch, xo);
    m.SetFir(ch, FirSettings{1, 3, 100, 200, 10});
  }
  // The whole block is byte for byte as it was before the input calls.
  EXPECT_EQ(std::memcmp(&before, &m.Block(), sizeof before), 0);
  // An output's high pass goes out; nothing was sent before it.
  m.SetHighPass(2, xo);
  ASSERT_TRUE(rig.pumpUntil([&] {
    for (const Command& c : rig.received())
      if (c.code == MCS_HIGH_PASS) return true;
    return false;
  }));
  const std::vector<Command> got = withoutPolls(rig.received());
  ASSERT_FALSE(got.empty());
  // The frame holds channel 2, then xo's second field 50 as two bytes with the low byte first,
  // then its fourth field 3.
  EXPECT_EQ(got.front(), (Command{MCS_HIGH_PASS, {2, 50, 0, 3}}));
  EXPECT_EQ(got.size(), 1u);
  // No frame the device received carries a fault flag other than overlap.
  for (const auto& f : rig.em.device().received()) EXPECT_EQ(f.faults & ~emu::kFaultOverlap, 0u) << int(f.code);
}
