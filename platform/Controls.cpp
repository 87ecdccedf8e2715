#include "platform/Controls.h"

#include <QDebug>
#include <QHash>
#include <atomic>
#include <cstdlib>

namespace platform {

namespace {
std::atomic<int> gMisses{0};
int& loggingFlag() {
#ifdef NDEBUG
  static int on = std::getenv("DSP_TEST") ? 1 : 0;
#else
  static int on = 1;
#endif
  return on;
}
}  // namespace

bool lookupLogging() { return loggingFlag() != 0; }
void setLookupLogging(bool on) { loggingFlag() = on ? 1 : 0; }
int lookupMisses() { return gMisses.load(); }

QObject* findControlObject(const QObject* root, const QString& name) {
  if (!root || name.isEmpty()) return nullptr;
  if (root->objectName() == name) return const_cast<QObject*>(root);
  QObject* o = root->findChild<QObject*>(name, Qt::FindChildrenRecursively);
  if (!o) {
    ++gMisses;
    if (lookupLogging())
      qWarning().noquote() << "control not found:" << name << "under"
                           << root->objectName();
  }
  return o;
}

QString channelSuffix(int channel) {
  if (channel == 0 || channel == 1) return QStringLiteral("In") + QChar('A' + channel);
  if (channel >= 2 && channel <= 7) return QStringLiteral("Out") + QChar('1' + channel - 2);
  return QString();
}

}  // namespace platform
