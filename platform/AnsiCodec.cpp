#include "platform/AnsiCodec.h"

#include <cstring>

namespace platform {

namespace {
// 0x80..0x9F of Windows-1252; 0 marks the five unassigned bytes.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char encodeOne(char16_t u) {
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<char>(u);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] != 0 && kHigh[i] == u) return static_cast<char>(0x80 + i);
  return '?';
}

QChar decodeOne(unsigned char b) {
  if (b >= 0x80 && b <= 0x9F) {
    char16_t u = kHigh[b - 0x80];
    return QChar(u ? u : char16_t(b));
  }
  return QChar(char16_t(b));
}
}  // namespace

QByteArray toAnsi(const QString& text, int maxBytes) {
  QByteArray out;
  out.reserve(text.size());
  for (int i = 0; i < text.size(); ++i) {
    if (maxBytes >= 0 && out.size() >= maxBytes) break;
    QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ++i;
    out.append(c.isSurrogate() ? '?' : encodeOne(c.unicode()));
  }
  return out;
}

QString fromAnsi(const QByteArray& bytes) {
  QString s;
  s.reserve(bytes.size());
  for (char b : bytes) s.append(decodeOne(static_cast<unsigned char>(b)));
  return s;
}

QString fromAnsiField(const char* data, std::size_t width) {
  if (!data) return QString();
  std::size_t n = 0;
  while (n < width && data[n] != '\0') ++n;
  return fromAnsi(QByteArray(data, static_cast<int>(n)));
}

}  // namespace platform
