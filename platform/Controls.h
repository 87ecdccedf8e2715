#pragma once
// Control lookup by name and the integer Tag every control carries.
// Handlers that serve a family of controls take the channel from the sender's
// Tag and find the siblings by name; a missing sibling ends the handler
// silently, so FindControl returns null (and logs the miss in debug and test
// builds, where a miss is a form fault worth seeing).
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform {

QObject* findControlObject(const QObject* root, const QString& name);

template <class T>
T* FindControl(const QObject* root, const QString& name) {
  return qobject_cast<T*>(findControlObject(root, name));
}

// Whether misses are logged (on in debug builds and when DSP_TEST is set).
bool lookupLogging();
void setLookupLogging(bool on);
// Number of misses since the start (tests check that none happened).
int lookupMisses();
// The names missed by the misses counted from `from` on (a count that
// lookupMisses() gave earlier), oldest first, each as "name under root".
// Only the latest kLookupMissLogSize misses keep their names; older ones in
// the span read as one line that says how many were dropped.
inline constexpr int kLookupMissLogSize = 64;
QStringList lookupMissesSince(int from);

inline void setTag(QObject* o, int tag) { o->setProperty("Tag", tag); }
inline int tagOf(const QObject* o) {
  return o ? o->property("Tag").toInt() : 0;
}

// Channel suffix of a ChannelIndex: 0, 1 -> "InA", "InB"; 2..7 -> "Out1".."Out6".
QString channelSuffix(int channel);
// A channel's letter or digit in the names of grids and buttons: "A", "B"
// for the inputs, "1".."6" for the outputs.
QString channelMark(int channel);

}  // namespace platform
