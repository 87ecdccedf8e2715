#pragma once
// The shared window set (window_set.h) with what a gtest test of the main
// window adds to it: a control found by name (a failure when it is missing),
// typing into an edit as a user does, and the main window made active.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QString>
#include <QTest>

#include "tests/common/window_set.h"

namespace wintest {

class TestWindowSet : public WindowSet {
 public:
  using WindowSet::WindowSet;

  template <class T>
  T* find(const QString& name) {
    T* w = m().Find<T>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
  }
  // Types `text` into an edit as a user does: focus, select all, keys.
  void type(QLineEdit* e, const QString& text) {
    e->setFocus(Qt::MouseFocusReason);
    e->selectAll();
    QTest::keyClicks(e, text);
  }
  // The main window active, so that the focus moves between its controls.
  void activate() {
    m().activateWindow();
    m().raise();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&m()));
  }
};

}  // namespace wintest
