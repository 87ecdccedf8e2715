#pragma once
// The one 8-bit code page of the name fields (preset names, channel names,
// file names handed to the file functions): Windows-1252. Characters the code
// page lacks become '?'. The rules are platform/AnsiBytes.h's.
#include <QByteArray>
#include <QString>
#include <cstddef>

namespace platform {

// Text -> 8-bit bytes, cut to maxBytes when maxBytes >= 0.
QByteArray toAnsi(const QString& text, int maxBytes = -1);
// 8-bit bytes -> text; every byte is decoded (NULs included).
QString fromAnsi(const QByteArray& bytes);
// A fixed-width name field: the bytes up to the first NUL, at most width.
QString fromAnsiField(const char* data, std::size_t width);

}  // namespace platform
