// The updater's form as the user sees it open: where it is placed, the
// fonts it draws with and window-shot's picture of it; and a whole run
// writes nothing into the user's home. A program
// of its own: it shows the window, whose painting runs in Qt's own worker
// threads, so it stays out of the ThreadSanitizer build (which compiles only
// the link and window programs).
#include <gtest/gtest.h>

#include <QDir>
#include <QFontInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPlainTextEdit>
#include <QRect>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>
#include <cstdlib>

#include "platform/Fonts.h"
#include "tests/common/child_run.h"
#include "tests/common/drawn_faces.h"
#include "tests/updater/updater_rig.h"
#include "updater/FHidData.h"
#include "updater/FProgData.h"
#include "updater/Isp.h"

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
// the sans face, the dump in the mono face; and Chinese characters (simplified
// and traditional) in any of them from the project's Chinese face.
TEST(UpdaterForm, EveryTextIsDrawnWithTheProjectsFonts) {
  Rig r;
  r.start(fastTimings(), images(smallImage(60)));
  const QStringList project = platform::ProjectFamilies();
  const QStringList faces = platform::ProjectFaces();
  const QString chinese = QString::fromUtf8("\u5347\u7ea7\u56fa\u4ef6\u95a5\u503c\u555f\u52d5");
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
      const QString stray = drawn::strayCharacters(chinese, w->font(), faces);
      EXPECT_TRUE(stray.isEmpty()) << form->objectName().toStdString() << "." << w->objectName().toStdString()
                                   << " draws " << stray.toStdString();
      ++fonts;
    }
  }
  EXPECT_GT(fonts, 10);
  EXPECT_EQ(QFontInfo(r.w->font()).family(), QFontInfo(platform::SansFont()).family());
  EXPECT_EQ(QFontInfo(r.w->fmProgData->moShowCode->font()).family(), QFontInfo(platform::MonoFont()).family());
  EXPECT_TRUE(QFontInfo(r.w->fmProgData->moShowCode->font()).fixedPitch());
}

// window-shot's picture of the updater (--pages writes it) is the window
// dsp-update shows: made after dsp-update's own set-up (its look), with no
// device on the USB and no firmware images, the same pixel for pixel.
TEST(UpdaterForm, WindowShotsPictureIsTheWindowDspUpdateShows) {
  upd::UseUpdaterLook();
  QImage shown;
  {
    emu::Emulator em;
    auto hid = std::make_shared<emu::FakeHidBackend>(em);
    hid->unplug();
    upd::TfmIsp::Setup setup;
    setup.hid = hid;
    upd::TfmIsp updater(std::move(setup));
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    shown = updater.grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  // The light window, not a dark one.
  EXPECT_GT(qGray(shown.pixel(2, 2)), 200);

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QProcess shot;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  shot.setProcessEnvironment(env);
  shot.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  shot.start(QStringLiteral(DSP_WINDOW_SHOT), {"--pages", dir.path()});
  // Bounded only far beyond a loaded machine's speed (it takes seconds).
  ASSERT_TRUE(shot.waitForFinished(240000));
  ASSERT_EQ(shot.exitStatus(), QProcess::NormalExit);
  ASSERT_EQ(shot.exitCode(), 0);
  QImage picture(QDir(dir.path()).filePath("updater.png"));
  ASSERT_FALSE(picture.isNull());
  picture = picture.convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(picture.size(), shown.size());
  int differ = 0;
  QPoint first(-1, -1);
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      if (picture.pixel(x, y) != shown.pixel(x, y) && differ++ == 0) first = {x, y};
  EXPECT_EQ(differ, 0) << "pixels differ, the first at (" << first.x() << "," << first.y() << "): "
                       << QColor(picture.pixel(first)).name().toStdString() << " in window-shot's, "
                       << QColor(shown.pixel(first)).name().toStdString() << " in dsp-update's";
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
