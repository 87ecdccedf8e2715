#pragma once
// Reading and writing preset (".prs") and unit (".unt") files on disk.
//
// Files are written through QSaveFile: the old file stays whole until the new
// one is complete. A file refused by its length or tag check is closed and
// leaves the model (or the unit image) as it was. The caller turns a status
// other than Ok into its message: SID_INFO_ERROR_FILE for preset files,
// SID_INFO_ERROR_DOWNLAOD for a unit file that cannot be used.

#include <QString>

#include "device/FirImage.h"
#include "device/PresetFile.h"
#include "device/UnitFile.h"

class LUnitControl;

namespace fileio {

enum class Status {
  Ok,
  OpenFailed,   // the file could not be opened or created
  WriteFailed,  // writing or committing failed; nothing was replaced
  ReadFailed,   // the file could not be read after it was measured
  BadLength,    // wrong length for its kind
  BadTag,       // the first 16 bytes are not the tag
};

// Writes `bytes` as the whole content of `path`.
Status writeFile(const QString& path, std::span<const std::uint8_t> bytes);

// Writes the model's current settings and `coeffs` as a preset file.
Status savePresetFile(const QString& path, const LUnitControl& model, const FirCoeffSet& coeffs);
// Opens a preset file: exactly 66,362 bytes with the tag, else refused with
// nothing changed. An accepted file is loaded into the model and `coeffs`
// and, through the model's host, sent to the device
// (LUnitControl::LoadPresetAndSend); `result` (optional) receives how each
// FIR channel was taken.
Status openPresetFile(const QString& path, LUnitControl& model, FirCoeffSet& coeffs,
                      presetfile::LoadResult* result = nullptr);

// Writes a unit file.
Status saveUnitFile(const QString& path, const unitfile::UnitImage& unit);
// Reads a unit file: at least 1,326,997 bytes with the tag (bytes after the
// 20th record are ignored), else refused with `out` unchanged.
Status readUnitFile(const QString& path, unitfile::UnitImage& out);

}  // namespace fileio
