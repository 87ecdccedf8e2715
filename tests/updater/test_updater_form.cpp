// The updater's form as the user sees it open: where it is placed and the
// fonts it draws with; and a whole run writes nothing into the user's home.
// A program
// of its own: it shows the window, whose painting runs in Qt's own worker
// threads, so it stays out of the ThreadSanitizer build (which compiles only
// the link and window programs).
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QPlainTextEdit>
#include <QRect>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>
#include <cstdlib>

#include "platform/Fonts.h"
#include "tests/common/child_run.h"
#include "tests/updater/updater_rig.h"
#include "updater/FHidData.h"
#include "updater/FProgData.h"

namespace {

using namespace updtest;

// The window opens centred on the free desktop of its screen: its frame's
// centre is that area's centre.
TEST(UpdaterForm, TheWindowOpensCentredOnTheDesktop) {
  BoxRecorder boxes;
  Rig r;
  r.start(fastTimings(), images(smallImage(60)));
  r.w->show();
  UPD_WAIT_FOR(r.w->windowHandle() && r.w->windowHandle()->isExposed(), 5000);
  QScreen* screen = r.w->screen();
  ASSERT_NE(screen, nullptr);
  const QRect desk = screen->availableGeometry();
  const QRect frame = r.w->frameGeometry();
  EXPECT_LE(std::abs(frame.center().x() - desk.center().x()), 1)
      << "frame at x " << frame.x() << ", width " << frame.width() << "; desktop width " << desk.width();
  EXPECT_LE(std::abs(frame.center().y() - desk.center().y()), 1)
      << "frame at y " << frame.y() << ", height " << frame.height() << "; desktop height " << desk.height();
  EXPECT_TRUE(desk.contains(frame));
}

// Every text of the updater's windows is drawn with one of the project's
// fonts, whatever the machine answers the form's "MS Sans Serif" and the
// image dump's "Arial monospaced for SAP" with: the form and its controls in
// the sans face, the dump in the mono face.
TEST(UpdaterForm, EveryTextIsDrawnWithTheProjectsFonts) {
  Rig r;
  r.start(fastTimings(), images(smallImage(60)));
  const QStringList project = platform::ProjectFamilies();
  int fonts = 0;
  for (QWidget* form : {static_cast<QWidget*>(r.w.get()), static_cast<QWidget*>(r.w->fmHidData),
                        static_cast<QWidget*>(r.w->fmProgData)}) {
    ASSERT_NE(form, nullptr);
    QList<QWidget*> all = form->findChildren<QWidget*>();
    all.prepend(form);
    for (QWidget* w : all) {
      const QString family = QFontInfo(w->font()).family();
      EXPECT_TRUE(project.contains(family))
          << form->objectName().toStdString() << "." << w->objectName().toStdString() << " draws in "
          << family.toStdString();
      ++fonts;
    }
  }
  EXPECT_GT(fonts, 10);
  EXPECT_EQ(QFontInfo(r.w->font()).family(), QFontInfo(platform::SansFont()).family());
  EXPECT_EQ(QFontInfo(r.w->fmProgData->moShowCode->font()).family(), QFontInfo(platform::MonoFont()).family());
  EXPECT_TRUE(QFontInfo(r.w->fmProgData->moShowCode->font()).fixedPitch());
}

// A whole update with the window shown, in a process of its own with a home
// and a configuration folder of the test below.
TEST(UpdaterHome, DISABLED_AWholeRun) {
  BoxRecorder boxes;
  Rig r;
  r.start(fastTimings(), images(smallImage(200), dspWords()));
  r.w->show();
  UPD_WAIT_FOR(r.panel1() == upd::kDetectRunHid && r.w->btnStartProgram->isEnabled(), 5000);
  r.w->btnStartProgram->click();
  UPD_WAIT_FOR(boxes.shown(upd::kProgramOk), 20000);
  boxes.close(boxes.boxes.size() - 1);
  UPD_WAIT_FOR(r.count("F04") == 1 && r.w->btnStartProgram->isEnabled(), 5000);
}

// The updater writes nothing into the user's home or configuration: a
// whole update (AWholeRun) with a home and a configuration folder of this
// test's, the cache and data folders in that home, leaves both empty.
TEST(UpdaterHome, AWholeRunWritesNothingIntoTheUsersHome) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QDir top(root.path());
  for (const char* folder : {"home", "config"}) ASSERT_TRUE(top.mkpath(folder));
  const dsptest::ChildRun run =
      dsptest::runInHome("UpdaterHome.DISABLED_AWholeRun", top.filePath("home"), top.filePath("config"), root.path());
  EXPECT_TRUE(run.passed) << run.output;
  EXPECT_EQ(dsptest::entriesBelow(top.filePath("home")), std::vector<std::string>{});
  EXPECT_EQ(dsptest::entriesBelow(top.filePath("config")), std::vector<std::string>{});
}

}  // namespace
