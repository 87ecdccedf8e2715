/*
 * Bridges Qt strings to the ansi byte functions. toAnsi hands a QString's UTF-16 units to
 * ansi::encode, and fromAnsi hands the bytes to ansi::decode. fromAnsiField first cuts a
 * fixed-width field at its first NUL.
 */
#include "platform/AnsiCodec.h"

#include <string>

#include "platform/AnsiBytes.h"

namespace platform {

QByteArray toAnsi(const QString& text, int maxBytes) {
  const std::string b =
      ansi::encode(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                       static_cast<std::size_t>(text.size())),
                   maxBytes);
  return QByteArray(b.data(), static_cast<qsizetype>(b.size()));
}

QString fromAnsi(const QByteArray& bytes) {
  const std::u16string s =
      ansi::decode(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

QString fromAnsiField(const char* data, std::size_t width) {
  if (!data) return QString();
  std::size_t n = 0;
  while (n < width && data[n] != '\0') ++n;
  return fromAnsi(QByteArray(data, static_cast<int>(n)));
}

}  // namespace platform
