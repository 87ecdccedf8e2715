// Preset and unit files on disk: QSaveFile writes, refusals, failures.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "device/LUnitControl.h"
#include "device/ModelHost.h"
#include "device/qt/FileIo.h"
#include "tests/device/files_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using fileio::Status;

// Counts each command the model passes to its host, so a test can tell whether a load reached the
// device side; isUpdating reports true and curve changes are ignored.
class CountingHost : public ModelHost {
 public:
  int sent = 0;
  bool isUpdating() const override { return true; }
  void sendCommand(const LCmd&, bool) override { ++sent; }
  void flagCurveChanged(int) override {}
  std::uint8_t deviceId() const override { return 1; }
};

// A file that cannot be opened reads as an empty vector, the same as a file of zero bytes.
Bytes readAll(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray a = f.readAll();
  return Bytes(a.begin(), a.end());
}

// The ASSERT macros inside this void helper end only the helper, not the calling test; the failure
// is still recorded.
void writeAll(const QString& path, const Bytes& b) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write(reinterpret_cast<const char*>(b.data()), static_cast<qint64>(b.size())),
            static_cast<qint64>(b.size()));
}

// Counts this process's open descriptors through /proc/self/fd, which is Linux-only. Calls before
// and after an open show whether a file handle stayed open. The iterator's own descriptor is
// present in both counts, so it cancels out.
std::size_t openFds() {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

TEST(PresetFileIo, SaveAndOpenOnDisk) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("known.prs");
  LUnitControl a;
  filetest::makeKnownModel(a);
  ASSERT_EQ(fileio::savePresetFile(path, a, filetest::knownCoeffs()), Status::Ok);
  const Bytes saved = readAll(path);
  // The file on disk must match presetfile::build byte for byte, so the save adds nothing and
  // drops nothing.
  EXPECT_EQ(saved, presetfile::build(a.Block(), filetest::knownCoeffs()));
  EXPECT_EQ(saved.size(), 66362u);

  LUnitControl b;
  CountingHost host;
  b.SetHost(&host);
  FirCoeffSet c = fir::unitImpulses();
  presetfile::LoadResult r;
  ASSERT_EQ(fileio::openPresetFile(path, b, c, &r), Status::Ok);
  EXPECT_TRUE(r.ok);
  // A fresh model that loads the preset must pass many commands to its host, more than 100 here.
  EXPECT_GT(host.sent, 100);
  ASSERT_EQ(fileio::savePresetFile(path, b, c), Status::Ok);  // replaces the file
  // Loading and then saving again reproduces the same bytes, so the round trip loses nothing.
  EXPECT_EQ(readAll(path), saved);
  // Only the file itself is left: no temporary from the save.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"known.prs"});
}

TEST(PresetFileIo, WrongLengthOrTagLeavesTheModelAndClosesTheFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  LUnitControl src;
  filetest::makeKnownModel(src);
  const Bytes good = presetfile::build(src.Block(), filetest::knownCoeffs());
  // These cases bracket the 66362-byte preset size: one byte short (66361) and one byte long
  // (66363).
  Bytes shorter(good.begin(), good.end() - 1);
  Bytes longer = good;
  longer.push_back(0x0A);
  Bytes badTag = good;
  // The length stays right and only byte 3 changes, so the tag check alone must reject this file.
  badTag[3] = 'k';
  struct Case {
    const char* name;
    Bytes bytes;
    Status want;
  };
  // An empty file is reported as BadLength, not OpenFailed, because it does open.
  const Case cases[] = {{"66361", shorter, Status::BadLength},
                        {"66363", longer, Status::BadLength},
                        {"tag", badTag, Status::BadTag},
                        {"empty", {}, Status::BadLength}};
  for (const Case& c : cases) {
    const QString path = dir.filePath(QString::fromLatin1(c.name) + ".prs");
    writeAll(path, c.bytes);
    LUnitControl m;
    CountingHost host;
    m.SetHost(&host);
    const ParameterBlock before = m.Block();
    FirCoeffSet coeffs = fir::unitImpulses();
    // Changing one tap makes the set differ from unit impulses, so any write into coeffs would
    // show up in the comparison below.
    coeffs[2][7] = 0.5f;
    const FirCoeffSet coeffsBefore = coeffs;
    const std::size_t fds = openFds();
    EXPECT_EQ(fileio::openPresetFile(path, m, coeffs), c.want) << c.name;
    EXPECT_EQ(openFds(), fds) << c.name;
    // memcmp compares the raw bytes of the whole block, padding included, so no field may change
    // on a refused load.
    EXPECT_EQ(std::memcmp(&before, &m.Block(), sizeof before), 0) << c.name;
    EXPECT_EQ(coeffs, coeffsBefore) << c.name;
    EXPECT_EQ(host.sent, 0) << c.name;
  }
  LUnitControl m;
  FirCoeffSet coeffs = fir::unitImpulses();
  // A path that does not exist gives OpenFailed. No host is set, since nothing should be sent.
  EXPECT_EQ(fileio::openPresetFile(dir.filePath("missing.prs"), m, coeffs), Status::OpenFailed);
}

TEST(PresetFileIo, WriteFailuresAreReportedAndReplaceNothing) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  LUnitControl m;
  const FirCoeffSet c = fir::unitImpulses();
  // The parent is a plain file: nothing can be created under it (also not as root).
  writeAll(dir.filePath("plain"), Bytes{1, 2, 3});
  EXPECT_EQ(fileio::savePresetFile(dir.filePath("plain/x.prs"), m, c), Status::OpenFailed);
  EXPECT_EQ(readAll(dir.filePath("plain")), (Bytes{1, 2, 3}));
  // The name is taken by a folder: writing succeeds into the temporary file,
  // but it cannot replace the folder.
  ASSERT_TRUE(QDir(dir.path()).mkdir("taken.prs"));
  const Status s = fileio::savePresetFile(dir.filePath("taken.prs"), m, c);
  // Either status is accepted, so the test does not fix which step reports the failure.
  EXPECT_TRUE(s == Status::OpenFailed || s == Status::WriteFailed);
  EXPECT_TRUE(QFileInfo(dir.filePath("taken.prs")).isDir());
  // Only the earlier plain file remains, so the failed save leaves no temporary file behind.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"plain"});
}

TEST(UnitFileIo, SaveReadAndRefuseShortFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  LUnitControl m;
  // Filler values in the info block and in preset 6 make the round trip below visible; slot 6 is
  // the only slot marked stored.
  m.FUnitInfo.fill(0x3C);
  m.SetPresetStored(6);
  m.FPresetImages[6].fill(0x21);
  m.FPresetImages[6][1] = 0xFF;
  auto firs = std::make_unique<unitfile::SlotFirImages>();
  for (auto& f : *firs) f = fir::emptyImage();
  (*firs)[6][0] = 0;
  const auto unit = unitfile::fromModel(m, *firs);
  const QString path = dir.filePath("unit.unt");
  ASSERT_EQ(fileio::saveUnitFile(path, *unit), Status::Ok);
  const Bytes saved = readAll(path);
  // With this content a unit file is 1326997 bytes long.
  ASSERT_EQ(saved.size(), 1326997u);

  auto back = std::make_unique<unitfile::UnitImage>();
  ASSERT_EQ(fileio::readUnitFile(path, *back), Status::Ok);
  EXPECT_EQ(unitfile::write(*back), saved);
  // Searching from slot 0 finds slot 6, the one slot set as stored above.
  EXPECT_EQ(unitfile::nextStoredSlot(*back, 0), 6);

  const QString shortPath = dir.filePath("short.unt");
  writeAll(shortPath, Bytes(saved.begin(), saved.end() - 1));
  auto out = std::make_unique<unitfile::UnitImage>();
  // 0x5A is a sentinel: a refused read must leave the output untouched.
  out->info.fill(0x5A);
  const std::size_t fds = openFds();
  EXPECT_EQ(fileio::readUnitFile(shortPath, *out), Status::BadLength);
  EXPECT_EQ(openFds(), fds);
  EXPECT_EQ(out->info[0], 0x5A);
  Bytes badTag = saved;
  // The length is correct and only byte 0 is cleared, so this file fails on the tag, not on the
  // length.
  badTag[0] = 0;
  writeAll(shortPath, badTag);
  EXPECT_EQ(fileio::readUnitFile(shortPath, *out), Status::BadTag);
  EXPECT_EQ(out->info[0], 0x5A);

  // A plain file used as the parent folder makes the open fail for unit files as well.
  writeAll(dir.filePath("plain"), Bytes{1});
  EXPECT_EQ(fileio::saveUnitFile(dir.filePath("plain/u.unt"), *unit), Status::OpenFailed);
}

}  // namespace
