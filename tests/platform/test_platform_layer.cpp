// The platform layer: codec, endpoints, control lookup, stand-in controls,
// the exception guard and the fonts' fallback.
#include "tests/common/drawn_faces.h"
#include "tests/common/lookup_misses.h"
#include "tests/common/qt_wait.h"
#include "platform/AnsiCodec.h"
#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Endpoints.h"
#include "platform/FileDialogs.h"
#include "platform/FontTable.h"
#include "platform/Fonts.h"
#include "platform/Notifier.h"
#include "platform/Widgets.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

struct RecordingNotifier : platform::Notifier {
  QStringList messages;
  void information(QWidget*, const QString&, const QString& t) override { messages << t; }
  void error(QWidget*, const QString&, const QString& t) override { messages << t; }
};

TEST(AnsiCodec, RoundTripsTheCodePageAndCutsToWidth) {
  const QString text = QString::fromUtf8("Caf\u00e9 \u20ac5 \u2014");
  const QByteArray b = platform::toAnsi(text);
  ASSERT_EQ(b.size(), text.size());
  EXPECT_EQ(static_cast<unsigned char>(b[3]), 0xE9);
  EXPECT_EQ(static_cast<unsigned char>(b[5]), 0x80);
  EXPECT_EQ(platform::fromAnsi(b), text);
  // Characters outside the code page become '?'; a width cuts the bytes.
  EXPECT_EQ(platform::toAnsi(QString::fromUtf8("\u4e2d\u6587AB")), QByteArray("??AB"));
  EXPECT_EQ(platform::toAnsi("Output12", 6), QByteArray("Output"));
  // A name field ends at its first NUL or at its width.
  const char field[8] = {'I', 'n', 'p', 'u', 't', '1', 0, 'x'};
  EXPECT_EQ(platform::fromAnsiField(field, 8), "Input1");
  const char full[8] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'};
  EXPECT_EQ(platform::fromAnsiField(full, 8), "ABCDEFGH");
}

TEST(Endpoints, ParsesOnlyNumericIpv4) {
  std::uint8_t a[4];
  ASSERT_TRUE(platform::parseIpv4("127.0.0.1", a));
  EXPECT_EQ(a[0], 127);
  EXPECT_EQ(a[3], 1);
  for (const char* bad : {"", "1.2.3", "1.2.3.4.", "256.1.1.1", "a.b.c.d", "1..2.3", "1.2.3.4 "})
    EXPECT_FALSE(platform::parseIpv4(bad, a)) << bad;
  EXPECT_EQ(platform::endpoints().tcpPort, 9761);
}

TEST(ControlLookup, FindsByNameAndCountsMisses) {
  QWidget root;
  root.setObjectName("root");
  auto* l = new QLabel(&root);
  l->setObjectName("lbGainInA");
  platform::setTag(l, 3);
  EXPECT_EQ(platform::FindControl<QLabel>(&root, "lbGainInA"), l);
  EXPECT_EQ(platform::tagOf(l), 3);
  const int before = platform::lookupMisses();
  {
    dsptest::ExpectLookupMisses typo(1);
    EXPECT_EQ(platform::FindControl<QLabel>(&root, "lbGainInZ"), nullptr);
    // The wrong kind is no match either, but it is no miss of the name.
    EXPECT_EQ(platform::FindControl<QTimer>(&root, "lbGainInA"), nullptr);
  }
  EXPECT_EQ(platform::lookupMisses(), before + 1);
  EXPECT_EQ(platform::lookupMissesSince(before), QStringList{"lbGainInZ under root"});
  EXPECT_EQ(platform::channelSuffix(1), "InB");
  EXPECT_EQ(platform::channelSuffix(7), "Out6");
  EXPECT_EQ(platform::channelSuffix(8), "");
}

// Lookups go through an index of the root's tree: it must answer as a
// search of the tree would, however the tree changed since it was built.
TEST(ControlLookup, AnswersAsASearchAfterTheTreeChanged) {
  QWidget root;
  auto* group = new QWidget(&root);
  auto* deep = new QLabel(group);
  deep->setObjectName("lbName");
  auto* gone = new QLabel(&root);
  gone->setObjectName("lbGone");
  auto* moved = new QLabel(&root);
  moved->setObjectName("lbMoved");
  // A direct child comes before a deeper control of the same name.
  auto* shallow = new QLabel(&root);
  shallow->setObjectName("lbName");
  EXPECT_EQ(platform::FindControl<QLabel>(&root, "lbName"), shallow);
  EXPECT_EQ(platform::FindControl<QLabel>(&root, "lbGone"), gone);
  EXPECT_EQ(platform::FindControl<QLabel>(&root, "lbMoved"), moved);

  auto* later = new QLabel(group);  // made after the first lookup
  later->setObjectName("lbLater");
  delete gone;
  QWidget elsewhere;
  moved->setParent(&elsewhere);
  shallow->setObjectName("lbRenamed");
  const int before = platform::lookupMisses();
  {
    dsptest::ExpectLookupMisses goneAndMoved(2);
    EXPECT_EQ(platform::FindControl<QLabel>(&root, "lbLater"), later);
    EXPECT_EQ(platform::FindControl<QLabel>(&root, "lbGone"), nullptr);
    EXPECT_EQ(platform::FindControl<QLabel>(&root, "lbMoved"), nullptr);
    EXPECT_EQ(platform::FindControl<QLabel>(&root, "lbName"), deep);
    EXPECT_EQ(platform::FindControl<QLabel>(&root, "lbRenamed"), shallow);
  }
  EXPECT_EQ(platform::lookupMisses(), before + 2);
  // Another root of the same tree has its own answers.
  EXPECT_EQ(platform::FindControl<QLabel>(group, "lbName"), deep);
  dsptest::ExpectLookupMisses notUnderGroup(1);
  EXPECT_EQ(platform::FindControl<QLabel>(group, "lbRenamed"), nullptr);
}

// The miss log keeps the latest names: older misses read as one line.
TEST(ControlLookup, KeepsTheNamesOfTheLatestMisses) {
  QWidget root;
  root.setObjectName("fmLog");
  const int before = platform::lookupMisses();
  dsptest::ExpectLookupMisses all(platform::kLookupMissLogSize + 2);
  for (int i = 0; i < platform::kLookupMissLogSize + 2; ++i)
    platform::FindControl<QObject>(&root, QStringLiteral("lbMissing%1").arg(i));
  const QStringList names = platform::lookupMissesSince(before);
  ASSERT_EQ(names.size(), platform::kLookupMissLogSize + 1);
  EXPECT_EQ(names.front(), "(2 earlier misses not kept)");
  EXPECT_EQ(names[1], "lbMissing2 under fmLog");
  EXPECT_EQ(names.back(), QStringLiteral("lbMissing%1 under fmLog").arg(platform::kLookupMissLogSize + 1));
  EXPECT_EQ(platform::lookupMissesSince(platform::lookupMisses() - 1), QStringList{names.back()});
  EXPECT_TRUE(platform::lookupMissesSince(platform::lookupMisses()).isEmpty());
}

// The check every window test runs under (tests/common/qt_main.cpp): a test
// whose lookup missed fails with the name missed; a miss it declared does
// not; a declaration of another number fails.
TEST(LookupMissCheck, FailsATestWithAnUndeclaredMissAndNamesIt) {
  QWidget root;
  root.setObjectName("fmCheck");
  auto* label = new QLabel(&root);
  label->setObjectName("lbThere");
  const ::testing::TestInfo& self = *::testing::UnitTest::GetInstance()->current_test_info();
  // The misses below are this test's own, made on purpose: the check that
  // runs this test leaves them out (the typo; the other two are declared
  // inside).
  dsptest::ExpectLookupMisses outer(1);
  dsptest::LookupMissCheck check;

  check.OnTestStart(self);
  platform::FindControl<QLabel>(&root, "lbThere");
  check.OnTestEnd(self);  // a test that found its controls passes

  check.OnTestStart(self);
  platform::FindControl<QLabel>(&root, "lbTheer");
  EXPECT_NONFATAL_FAILURE(check.OnTestEnd(self), "lbTheer under fmCheck");

  check.OnTestStart(self);
  {
    dsptest::ExpectLookupMisses removed(1);
    platform::FindControl<QLabel>(&root, "lbRemoved");
  }
  check.OnTestEnd(self);  // a declared miss passes

  check.OnTestStart(self);
  EXPECT_NONFATAL_FAILURE(
      {
        dsptest::ExpectLookupMisses two(2);
        platform::FindControl<QLabel>(&root, "lbOnlyOne");
      },
      "lbOnlyOne under fmCheck");
  check.OnTestEnd(self);  // the scope failed on its own; the test adds nothing
}

TEST(BmpButton, GroupKeepsOneDownUnlessAllUpIsAllowed) {
  QWidget box;
  platform::BmpButton a(&box), b(&box), solo(&box);
  a.setGroupIndex(1);
  b.setGroupIndex(1);
  solo.setGroupIndex(2);
  solo.setAllowAllUp(true);
  int clicks = 0;
  QObject::connect(&a, &QAbstractButton::clicked, [&] { ++clicks; });
  a.setDown(true);
  EXPECT_EQ(clicks, 0);  // a program set runs no handler
  b.click();
  EXPECT_TRUE(b.isDown());
  EXPECT_FALSE(a.isDown());
  b.click();  // without AllowAllUp the down button stays down
  EXPECT_TRUE(b.isDown());
  solo.click();
  EXPECT_TRUE(solo.isDown());
  solo.click();
  EXPECT_FALSE(solo.isDown());
  EXPECT_TRUE(b.isDown());  // another group is untouched
}

TEST(UpDown, AsksBeforeChangingAndClampsToItsRange) {
  platform::UpDown ud;
  ud.setRange(-280, 0);
  QList<int> asked;
  bool refuse = false;
  QObject::connect(&ud, &platform::UpDown::changing, [&](int v, int, bool* allow) {
    asked << v;
    if (refuse) *allow = false;
  });
  ud.stepUp();  // asks for 1, clamped back to 0: no change
  EXPECT_EQ(ud.position(), 0);
  ud.stepDown();
  EXPECT_EQ(ud.position(), -1);
  refuse = true;
  ud.setPosition(-50);
  EXPECT_EQ(ud.position(), -1);
  refuse = false;
  ud.setPosition(-1);  // same value: not asked
  EXPECT_EQ(asked, (QList<int>{1, -1, -50}));
}

TEST(XYPlot, DeletesLeadingPointsAndAppends) {
  platform::XYPlot ip;
  ip.addPoint(0, 20, 20);
  ip.addPoint(0, -10, -10);
  ip.addPoint(0, -100, -100);
  ip.deleteFirstPoints(0, 2);
  ip.addPoint(0, 5, 5);
  ip.deleteFirstPoints(5, 1);  // no such channel: nothing happens
  ASSERT_EQ(ip.points(0).size(), 2);
  EXPECT_EQ(ip.points(0)[0], QPointF(-100, -100));
  ip.deleteFirstPoints(1, 10);
  EXPECT_TRUE(ip.points(1).isEmpty());
}

TEST(ExceptionGuard, AHandlerThatThrowsIsReportedAndTheLoopGoesOn) {
  RecordingNotifier rec;
  platform::setNotifier(&rec);
  // A plain slot throwing inside event delivery: the application's notify()
  // is the guard only when the application object is ours, so the slot is
  // wrapped as the program wraps timer slots.
  QTimer t;
  t.setSingleShot(true);
  QObject::connect(&t, &QTimer::timeout,
                   platform::guard([] { throw std::runtime_error("bad value"); }));
  t.start(0);
  bool later = false;
  QTimer::singleShot(5, [&] { later = true; });
  DSP_WAIT_FOR(later, 5000);
  EXPECT_EQ(rec.messages, QStringList{"bad value"});
  EXPECT_FALSE(platform::guarded([] { throw 42; }));
  EXPECT_EQ(rec.messages.size(), 2);
  platform::setNotifier(nullptr);
}

TEST(FileDialogs, ConvertsPairFiltersToQtFilters) {
  EXPECT_EQ(platform::toQtFilter("*.prs|*.prs"), "*.prs (*.prs)");
  EXPECT_EQ(platform::toQtFilter("*.csv|*.csv|*.txt|*.txt"), "*.csv (*.csv);;*.txt (*.txt)");
  EXPECT_EQ(platform::toQtFilter("Text (*.txt)"), "Text (*.txt)");
}

// Chinese characters (simplified and traditional) are drawn with the
// project's Chinese face, before the face the machine's font configuration
// would choose (the test dependencies install one it prefers), whichever
// way a font reaches a text: the application's font, a font FormFont makes,
// a font or a style sheet that names a form's family or a project family
// alone; the rest of the text stays in the family's own project face.
TEST(ProjectFonts, ChineseCharactersComeFromTheProjectsChineseFace) {
  const QString chinese = QString::fromUtf8("\u95a5\u503c\u555f\u52d5\u6062\u5fa9 \u9608\u503c\u542f\u52a8\u6062\u590d");
  const QStringList faces = platform::ProjectFaces();
  const auto check = [&](const QString& how, const QFont& font) {
    const QString stray = drawn::strayCharacters(chinese, font, faces);
    EXPECT_TRUE(stray.isEmpty()) << how.toStdString() << " draws " << stray.toStdString();
    const drawn::Faces f = drawn::facesOf("dB " + chinese, font);
    EXPECT_TRUE(f.faces.contains(QFontInfo(font).family(), Qt::CaseInsensitive) &&
                f.faces.contains(QString::fromUtf8(fonts::kChinese.data(), qsizetype(fonts::kChinese.size())),
                                 Qt::CaseInsensitive))
        << how.toStdString() << " draws in " << f.faces.join(", ").toStdString();
  };
  check("the application's font", QApplication::font());
  QStringList names;
  for (const fonts::FormFamily& f : fonts::kFormFamilies) names << QString::fromUtf8(f.form.data(), qsizetype(f.form.size()));
  names << platform::ProjectFamilies();
  for (const QString& name : names) {
    check("FormFont(" + name + ")", platform::FormFont(name));
    QFont alone;
    alone.setFamilies({name});
    check("a font of " + name + " alone", alone);
    QLabel label;
    label.setStyleSheet("font-family: '" + name + "'; font-size: 12px");
    label.ensurePolished();
    check("a style sheet naming " + name, label.font());
  }
  // A font FormFont makes names the Chinese face itself: it holds where the
  // substitution table does not (before UseProjectFonts).
  for (const QString& family : platform::ProjectFamilies()) {
    const QStringList kept = QFont::substitutes(family);
    QFont::removeSubstitutions(family);
    check("FormFont(" + family + ") without substitutes", platform::FormFont(family));
    QFont::insertSubstitutions(family, kept);
  }
}

}  // namespace
