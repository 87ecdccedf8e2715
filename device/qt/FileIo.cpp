/*
 * Moves preset and unit files between disk and their in-memory forms. The preset and unit codecs
 * build or check the bytes, and every write goes through writeFile. Each read measures the file,
 * fills a buffer sized for that kind of file and closes the file before the bytes are handed on. A
 * preset file's tag is checked before its body is read.
 */
#include "device/qt/FileIo.h"

#include <QFile>
#include <QSaveFile>

#include <vector>

#include "device/LUnitControl.h"

namespace fileio {
namespace {

// Reads exactly `size` bytes from the file's current position.
bool readExactly(QFile& f, std::uint8_t* dst, qint64 size) {
  // QFile::read may return fewer bytes than asked for, so the loop repeats until size is reached.
  // It fails on 0 (end of file) or -1 (error).
  qint64 done = 0;
  while (done < size) {
    const qint64 n = f.read(reinterpret_cast<char*>(dst + done), size - done);
    if (n <= 0) return false;
    done += n;
  }
  return true;
}

}  // namespace

// Nothing reaches path until commit(). After a short write, cancelWriting drops the temporary
// file, and a failed commit is also reported as WriteFailed.
Status writeFile(const QString& path, std::span<const std::uint8_t> bytes) {
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return Status::OpenFailed;
  const qint64 size = static_cast<qint64>(bytes.size());
  if (f.write(reinterpret_cast<const char*>(bytes.data()), size) != size) {
    f.cancelWriting();
    return Status::WriteFailed;
  }
  return f.commit() ? Status::Ok : Status::WriteFailed;
}

Status savePresetFile(const QString& path, const LUnitControl& model, const FirCoeffSet& coeffs) {
  const std::vector<std::uint8_t> bytes = presetfile::build(model.Block(), coeffs);
  return writeFile(path, bytes);
}

Status openPresetFile(const QString& path, LUnitControl& model, FirCoeffSet& coeffs,
                      presetfile::LoadResult* result) {
  std::vector<std::uint8_t> bytes(presetfile::kSize);
  {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return Status::OpenFailed;
    // The exact length is checked before any byte is read, so a file of the wrong size is refused
    // unread.
    if (f.size() != static_cast<qint64>(presetfile::kSize)) return Status::BadLength;
    if (!readExactly(f, bytes.data(), static_cast<qint64>(presetfile::kTagSize))) return Status::ReadFailed;
    if (!presetfile::hasTag(bytes)) return Status::BadTag;
    if (!readExactly(f, bytes.data() + presetfile::kTagSize, static_cast<qint64>(presetfile::kBodySize)))
      return Status::ReadFailed;
  }  // closed before anything is loaded or sent
  // Only the body after the tag reaches the model.
  const presetfile::LoadResult r =
      model.LoadPresetAndSend(std::span<const std::uint8_t>(bytes).subspan(presetfile::kTagSize), coeffs);
  if (result) *result = r;
  return Status::Ok;
}

Status saveUnitFile(const QString& path, const unitfile::UnitImage& unit) {
  const std::vector<std::uint8_t> bytes = unitfile::write(unit);
  return writeFile(path, bytes);
}

Status readUnitFile(const QString& path, unitfile::UnitImage& out) {
  std::vector<std::uint8_t> bytes(unitfile::kSize);
  {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return Status::OpenFailed;
    // Unlike a preset file, a longer unit file is accepted, and only its first kSize bytes are
    // read.
    if (f.size() < static_cast<qint64>(unitfile::kSize)) return Status::BadLength;
    if (!readExactly(f, bytes.data(), static_cast<qint64>(unitfile::kSize))) return Status::ReadFailed;
  }
  // Codec errors map onto statuses. Length, and any value outside the three named ones, falls
  // through to BadLength.
  switch (unitfile::read(bytes, out)) {
    case unitfile::Error::None:
      return Status::Ok;
    case unitfile::Error::Tag:
      return Status::BadTag;
    case unitfile::Error::Length:
      break;
  }
  return Status::BadLength;
}

}  // namespace fileio
