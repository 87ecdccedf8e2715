#include "platform/Controls.h"

#include <QDebug>
#include <QHash>
#include <QPointer>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {

namespace {
std::atomic<int> gMisses{0};
// The latest misses by number (the count before each), for the tests'
// failure messages; bounded, so a program that misses the same name on every
// reply does not grow.
std::mutex gMissLogMutex;
std::deque<std::pair<int, QString>> gMissLog;

void logMiss(const QString& what) {
  std::lock_guard lock(gMissLogMutex);
  gMissLog.emplace_back(gMisses++, what);
  while (gMissLog.size() > static_cast<std::size_t>(kLookupMissLogSize)) gMissLog.pop_front();
}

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

QStringList lookupMissesSince(int from) {
  std::lock_guard lock(gMissLogMutex);
  QStringList names;
  const int kept = gMissLog.empty() ? gMisses.load() : gMissLog.front().first;
  if (from < kept) names << QStringLiteral("(%1 earlier misses not kept)").arg(kept - from);
  for (const auto& [number, what] : gMissLog)
    if (number >= from) names << what;
  return names;
}

namespace {

// The controls by root and name. A window's controls keep their names for
// life, and the main window looks up hundreds of them by name at every
// start, resize and language switch, where a search of its whole tree costs
// thousands of comparisons each. The first lookup under a root indexes its
// whole tree in one pass, in the order in which a search meets names (the
// first of equal names wins); a name found later by a search is added. An
// entry counts only while its control lives, has the name and is under the
// root; otherwise the lookup searches as before.
struct FoundKey {
  const QObject* root;
  QString name;
  bool operator==(const FoundKey&) const = default;
};
size_t qHash(const FoundKey& k, size_t seed = 0) { return qHashMulti(seed, k.root, k.name); }
QHash<FoundKey, QPointer<QObject>>& found() {
  static QHash<FoundKey, QPointer<QObject>> index;
  return index;
}
std::vector<QPointer<QObject>>& indexedRoots() {
  static std::vector<QPointer<QObject>> roots;
  return roots;
}

bool Under(const QObject* o, const QObject* root) {
  for (const QObject* p = o ? o->parent() : nullptr; p; p = p->parent())
    if (p == root) return true;
  return false;
}

void IndexChildrenFirstWins(const QObject* root, const QObject* parent);

// Indexes root's tree unless it was indexed before.
void IndexOnce(const QObject* root) {
  auto& roots = indexedRoots();
  roots.erase(std::remove_if(roots.begin(), roots.end(), [](const QPointer<QObject>& r) { return r.isNull(); }),
              roots.end());
  for (const QPointer<QObject>& r : roots)
    if (r.data() == root) return;
  roots.emplace_back(const_cast<QObject*>(root));
  // Entries of roots that are gone go first.
  for (auto it = found().begin(); it != found().end();)
    it = it.value().isNull() ? found().erase(it) : std::next(it);
  IndexChildrenFirstWins(root, root);
}

// A search looks at all children of a parent before it descends into the
// first of them: the first of equal names in that order is indexed.
void IndexChildrenFirstWins(const QObject* root, const QObject* parent) {
  const QObjectList& children = parent->children();
  for (QObject* c : children) {
    if (c->objectName().isEmpty()) continue;
    QPointer<QObject>& slot = found()[FoundKey{root, c->objectName()}];
    if (!slot) slot = c;
  }
  for (QObject* c : children) IndexChildrenFirstWins(root, c);
}

QObject* Indexed(const QObject* root, const QString& name) {
  const auto it = found().constFind(FoundKey{root, name});
  if (it == found().constEnd()) return nullptr;
  QObject* o = it.value().data();
  return o && o->objectName() == name && Under(o, root) ? o : nullptr;
}

}  // namespace

QObject* findControlObject(const QObject* root, const QString& name) {
  if (!root || name.isEmpty()) return nullptr;
  if (root->objectName() == name) return const_cast<QObject*>(root);
  // A name found before is found at once (the level meters look up many
  // controls on every reply); the tree is indexed on the first miss.
  QObject* o = Indexed(root, name);
  if (o) return o;
  IndexOnce(root);
  o = Indexed(root, name);
  if (o) return o;
  o = root->findChild<QObject*>(name, Qt::FindChildrenRecursively);
  if (o) {
    found().insert(FoundKey{root, name}, o);
  } else {
    logMiss(name + QStringLiteral(" under ") +
            (root->objectName().isEmpty() ? QString::fromLatin1(root->metaObject()->className())
                                          : root->objectName()));
    if (lookupLogging())
      qWarning().noquote() << "control not found:" << name << "under"
                           << root->objectName();
  }
  return o;
}

QString channelMark(int channel) {
  return channel < 2 ? QString(QChar('A' + channel)) : QString::number(channel - 1);
}

QString channelSuffix(int channel) {
  if (channel == 0 || channel == 1) return QStringLiteral("In") + QChar('A' + channel);
  if (channel >= 2 && channel <= 7) return QStringLiteral("Out") + QChar('1' + channel - 2);
  return QString();
}

}  // namespace platform
