#pragma once
// What the channel pages' handlers share: their controls found by name (by
// the window's own lookup, which keeps what it found), the events of edits and delay lines that Qt gives as
// events rather than signals, and the wiring of each page.
#include <QObject>
#include <QString>
#include <functional>

#include "mainwindow/FMain.h"

class QEvent;

class ControlEvents;

struct ChannelPages {
  // The edits' leaving and keys, the delay lines' mouse (owned by the window).
  ControlEvents* events = nullptr;
};

namespace chpages {

// The control named `name` below the main window, or null.
QObject* findObject(TfmMain& m, const QString& name);
template <class T>
T* find(TfmMain& m, const QString& name) {
  return qobject_cast<T*>(findObject(m, name));
}
// base + the channel's suffix ("InA", "InB", "Out1".."Out6").
template <class T>
T* find(TfmMain& m, const QString& base, int ch) {
  return find<T>(m, base + platform::channelSuffix(ch));
}

// An edit's leaving for another control and its key presses (Enter as 13).
void onEditEvents(TfmMain& m, QObject* edit, std::function<void(QObject*)> exit,
                  std::function<void(QObject*, int)> keyDown);
// Sends the edit a press and a release of the End key: the caret goes after
// the text.
void sendEndKey(QObject* edit);

// A gain typed into an edit on the scale up to `upperDb`, against the
// position its target holds: a changed entry sets the target (whose own
// handler stores, sends and brings the mirrors in line) and the edit shows
// the target's text; an invalid or unchanged entry brings the shown text
// back and puts the caret after it.
void typedGain(QObject* edit, int upperDb, const std::function<int()>& position,
               const std::function<void(int)>& setPosition);

// Gives the pages' handlers their controls' events (one per file).
void WireStrips(TfmMain& m);
void WireDelay(TfmMain& m);
void WireMatrix(TfmMain& m);
void WireLinkCopy(TfmMain& m);

}  // namespace chpages
