// Tab and Shift+Tab stop only at controls the user sees: on every page of
// the main window (from a fresh start, after every other page was shown, and
// after a linked channel's page left its master's groups behind), in every
// dialog and in the file dialog. At each stop the control is shown and it is
// what the window shows at its centre (not a control under another page's
// groups); both cycles stop at every control the user sees that takes Tab.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "mainwindow/FLinkSel.h"
#include "mainwindow/Forms.h"
#include "platform/Widgets.h"
#include "tests/mainwindow/main_fixture.h"

namespace {

using namespace mwtest;

// The page buttons the strip shows, left to right.
const char* const kShownPages[] = {"Gain", "Comp", "Limit", "Delay", "Matrix", "InA", "InB",
                                   "Out1", "Out2", "Out3", "Out4", "Out5", "Out6"};

std::string nameOf(const QWidget* w) {
  if (!w) return "(none)";
  std::string s;
  // An unnamed part of a control is named by what holds it.
  for (; w && w->objectName().isEmpty(); w = w->parentWidget())
    s += std::string(w->metaObject()->className()) + " in ";
  return s + (w ? w->objectName().toStdString() : "?");
}

// Why the focus at `w` is a stop the user cannot see; empty when it is one
// they can.
std::string unseenStop(QWidget* window, QWidget* w) {
  if (!w) return "no control has the focus";
  if (w->window() != window) return nameOf(w) + " is in another window";
  if (!w->isVisible()) return nameOf(w) + " is not shown";
  const QPoint centre = w->mapTo(window, w->rect().center());
  QWidget* top = window->childAt(centre);
  if (top != w && !w->isAncestorOf(top)) return nameOf(w) + " lies under " + nameOf(top);
  return {};
}

// Presses Tab (or Shift+Tab) in `window` until the focus comes back to the
// first stop; each stop the user cannot see is a failure, named with where.
// Returns the stops of one cycle.
std::vector<QWidget*> walkCycle(QWidget* window, bool back, const std::string& where) {
  const Qt::Key key = back ? Qt::Key_Backtab : Qt::Key_Tab;
  std::vector<QWidget*> stops;
  std::set<QWidget*> seen;
  for (int i = 0; i < 2000; ++i) {
    QWidget* from = window->focusWidget();
    QTest::keyClick(from ? from : window, key);
    QWidget* at = window->focusWidget();
    if (!stops.empty() && at == stops.front()) return stops;
    if (const std::string why = unseenStop(window, at); !why.empty())
      ADD_FAILURE() << where << (back ? ", Shift+Tab" : ", Tab") << " stop " << stops.size() + 1 << ": " << why;
    if (!seen.insert(at).second) {
      ADD_FAILURE() << where << ": the cycle does not come back to its first stop (stuck at " << nameOf(at) << ")";
      return stops;
    }
    stops.push_back(at);
  }
  ADD_FAILURE() << where << ": no end to the cycle";
  return stops;
}

// A button of a group of exclusive buttons (radio buttons): Qt moves their
// Tab stop itself (the button last focused takes it from the others of its
// parent, nested groups included), and the arrow keys move between them.
bool exclusiveButton(QWidget* w) {
  auto* b = qobject_cast<QAbstractButton*>(w);
  return b && b->autoExclusive();
}

// The controls of a window that take Tab and that the user sees.
std::set<QWidget*> seenTabControls(QWidget* window) {
  std::set<QWidget*> out;
  for (QWidget* w : window->findChildren<QWidget*>())
    if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled() && !w->focusProxy() &&
        !exclusiveButton(w) && unseenStop(window, w).empty())
      out.insert(w);
  return out;
}

std::string names(const std::set<QWidget*>& ws) {
  std::string s;
  for (QWidget* w : ws) s += " " + nameOf(w);
  return s;
}

// Both cycles of a window: the focus before them and each stop seen, and
// both stop at every control the user sees that takes Tab.
void walkBothWays(QWidget* window, const std::string& where) {
  ASSERT_TRUE(activated(window)) << where;
  // Where the focus is before a key: on no control, or on one the user sees.
  if (QWidget* f = window->focusWidget()) {
    EXPECT_EQ(unseenStop(window, f), "") << where << ", at first";
  }
  const std::set<QWidget*> want = seenTabControls(window);
  for (bool back : {false, true}) {
    const std::vector<QWidget*> cycle = walkCycle(window, back, where);
    std::set<QWidget*> missed = want;
    for (QWidget* w : cycle) missed.erase(w);
    EXPECT_TRUE(missed.empty()) << where << (back ? ", Shift+Tab" : ", Tab") << " never stops at" << names(missed);
  }
}

class TabReach : public MainWindowTest {
 protected:
  void showPage(const char* key) {
    auto* b = main->Find<QAbstractButton>(QStringLiteral("rzbMenu") + key);
    ASSERT_TRUE(b && b->isVisible()) << key;
    QTest::mouseClick(b, Qt::LeftButton);
    ASSERT_EQ(main->FCurrentPage, platform::tagOf(b)) << key;
  }
};

class TabReachPage : public TabReach, public ::testing::WithParamInterface<const char*> {};

// The page from a fresh start, and again after every other page was shown.
TEST_P(TabReachPage, EveryStopShowsFromAFreshStartAndAfterEveryOtherPage) {
  const char* page = GetParam();
  start(false);
  if (std::string(page) != "Gain") showPage(page);
  walkBothWays(main, std::string(page) + " from a fresh start");
  for (const char* other : kShownPages)
    if (std::string(other) != page) showPage(other);
  showPage(page);
  walkBothWays(main, std::string(page) + " after every other page");
}

INSTANTIATE_TEST_SUITE_P(Pages, TabReachPage, ::testing::ValuesIn(kShownPages),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

// A linked output's page shows its master's groups, which stay behind the
// next page shown.
TEST_F(TabReach, AfterALinkedChannelsPage) {
  start(false);
  main->FModel->Block().outputs[0].linkMask = 0x03;  // Out1 heads Out1 + Out2
  main->FModel->Block().outputs[1].linkMask = 0;
  main->FModel->Block().inputs[0].linkMask = 0x03;  // InA heads InA + InB
  main->FModel->Block().inputs[1].linkMask = 0;
  for (const char* key : {"Out2", "InB", "Out3", "Out2", "Delay", "InB", "Out1", "Gain"}) {
    showPage(key);
    walkBothWays(main, std::string("after ") + key);
  }
}


// A control of a master's page, given the focus on its member's page, keeps
// no focus once the page is covered: here by the Gain page the link dialog's
// Set shows, while the main window keeps its focus widget.
TEST_F(TabReach, AFocusedControlOfACoveredPageLetsTheFocusGo) {
  start(false);
  TfmLinkSel* links = forms->fmLinkSel;
  const auto link = [&](int row, int column) {
    main->Find<QAction>("Link")->trigger();
    ASSERT_TRUE(links->isVisible());
    QTest::mouseClick(links->LinkButton(row, column), Qt::LeftButton);
    QTest::mouseClick(links->bnSet, Qt::LeftButton);
    ASSERT_FALSE(links->isVisible());
  };
  link(1, 0);  // InB follows InA
  showPage("InB");
  ASSERT_TRUE(activated(main));
  auto* q = main->Find<QWidget>("cvdEqBwInA");
  ASSERT_TRUE(q && q->isVisible());
  QTest::mouseClick(q, Qt::LeftButton);
  ASSERT_EQ(main->focusWidget(), q);
  link(7, 6);  // Out6 follows Out5; the Gain page is shown
  ASSERT_EQ(main->FCurrentPage, 10);
  EXPECT_NE(main->focusWidget(), q);
  walkBothWays(main, "the Gain page after the link dialog");
}

// Every dialog of the window set, as the program shows it.
TEST_F(TabReach, EveryDialog) {
  start(false);
  int dialogs = 0;
  for (QWidget* w : *forms) {
    if (w == main) continue;
    ++dialogs;
    w->show();
    QCoreApplication::processEvents();
    const auto controls = w->findChildren<QWidget*>();
    if (std::any_of(controls.begin(), controls.end(), [w](QWidget* c) {
          return (c->focusPolicy() & Qt::TabFocus) && c->isVisibleTo(w) && c->isEnabled();
        }))
      walkBothWays(w, nameOf(w));
    w->hide();
  }
  EXPECT_EQ(dialogs, 26);
}

// Connected, on Out3's page: Space at every stop of the page area from the
// connect button on (a dialog or list it opens is left with Esc) changes
// nothing of another channel, in the device and on the wire.
TEST_F(TabReach, SpaceAtEachStopOfAChannelPageSendsOnlyThatChannels) {
  ASSERT_TRUE(startUploaded());
  ASSERT_TRUE(settle());
  showPage("Out3");
  constexpr int kOut3 = 4;
  // The device's block without Out3's own parts: its record, its band
  // bypass word and its bits of the output masks.
  const auto othersOf = [](std::vector<std::uint8_t> b) {
    std::fill_n(b.begin() + static_cast<std::ptrdiff_t>(emu::block::recordOffset(kOut3)),
                emu::block::kOutputRecordSize, 0);
    b[emu::block::kBandBypass + 2 * kOut3] = b[emu::block::kBandBypass + 2 * kOut3 + 1] = 0;
    for (std::size_t mask : {emu::block::kOutputMute, emu::block::kOutputEqBypass})
      b[mask] &= static_cast<std::uint8_t>(~(1u << (kOut3 - 2)));
    return b;
  };
  const std::vector<std::uint8_t> before = othersOf(deviceBlock());
  clear();

  QWidget* area = main->Find<QWidget>("rzgMain");
  QWidget* connect = main->Find<QWidget>("rzbMenuLink");
  ASSERT_TRUE(area && connect && activated(main));
  connect->setFocus(Qt::TabFocusReason);
  std::set<QWidget*> pressed;
  for (int i = 0; i < 1000; ++i) {
    QTest::keyClick(main->focusWidget(), Qt::Key_Tab);
    QWidget* at = main->focusWidget();
    if (at == connect) break;
    ASSERT_TRUE(at);
    if (!area->isAncestorOf(at) || !pressed.insert(at).second) continue;
    QTest::keyClick(at, Qt::Key_Space);
    // What the key opened, left as a user leaves it.
    for (int n = 0; n < 5; ++n) {
      QWidget* over = QApplication::activePopupWidget();
      if (!over) over = QApplication::activeModalWidget();
      if (!over || over == main) break;
      QTest::keyClick(over, Qt::Key_Escape);
      pumpFor(0);
    }
    ASSERT_TRUE(settle()) << nameOf(at);
    ASSERT_TRUE(main->focusWidget()) << "no focus after Space at " << nameOf(at);
  }
  EXPECT_GT(pressed.size(), 20u);
  // Out3's own controls did send (its EQ bypass), and only for Out3.
  const auto sent = frames();
  EXPECT_NE(std::find(sent.begin(), sent.end(), wintest::Frame{MCS_SET_EQ_BYPASS, {kOut3, 1}}), sent.end());
  for (const auto& f : sent) {
    ASSERT_FALSE(f.payload.empty()) << f;
    EXPECT_EQ(f.payload[0], kOut3) << f;
  }
  const std::vector<std::uint8_t> after = othersOf(deviceBlock());
  std::string changed;
  for (std::size_t i = 0; i < after.size(); ++i)
    if (after[i] != before[i]) changed += " " + std::to_string(i);
  EXPECT_TRUE(changed.empty()) << "bytes of other channels changed at" << changed;
}

// The file dialog File > Open shows (the program's own, not a stand-in).
TEST_F(TabReach, TheFileDialog) {
  platform::setFileDialogs(nullptr);
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
  InFolder here(dir.path());
  start(false);
  main->Find<QAction>("Open")->trigger();
  QFileDialog* d = nullptr;
  ASSERT_TRUE(pumpUntil([&] { return (d = shownFileDialog()) != nullptr; }, 5000));
  walkBothWays(d, "the file dialog");
  d->reject();
}

}  // namespace
