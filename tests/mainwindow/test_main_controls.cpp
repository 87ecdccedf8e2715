// The main window's form against its control table (main_controls.tsv):
// every control exists exactly once with its kind, Tag and caption, no
// control carries a name the table does not know, and no caption is cut off
// at the design size.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include "mainwindow/FMain.h"
#include "platform/Endpoints.h"
#include "platform/Widgets.h"

namespace {

struct Row {
  QString name, kind, caption;
  int tag = 0;
};

// Reads main_controls.tsv from the directory in DSP_TEST_DATA, or from the working directory when
// that is unset. If the file cannot be opened it returns no rows, and the first test then fails
// its size assertion.
std::vector<Row> loadTable() {
  const char* dir = std::getenv("DSP_TEST_DATA");
  QFile f(QString(dir ? dir : ".") + "/main_controls.tsv");
  std::vector<Row> rows;
  if (!f.open(QIODevice::ReadOnly)) return rows;
  for (const QByteArray& raw : f.readAll().split('\n')) {
    const QString line = QString::fromUtf8(raw);
    // Blank lines and lines starting with '#' are skipped, and lines with fewer than three
    // tab-separated fields are dropped.
    if (line.isEmpty() || line.startsWith('#')) continue;
    const QStringList p = line.split('\t');
    if (p.size() < 3) continue;
    // The columns are name, kind, tag and an optional caption. A three-column row gets an empty
    // caption, so its caption goes unchecked. A tag that is not a number becomes 0 through toInt.
    rows.push_back({p[0], p[1], p.size() > 3 ? p[3] : QString(), p[2].toInt()});
  }
  return rows;
}

// Whether o is a control of the table's kind.
bool hasKind(const QObject* o, const QString& kind) {
  // Most kinds compare the exact class name, so a subclass of QLabel fails "label". The platform
  // kinds use qobject_cast, which accepts subclasses, and a few use inherits() by name. An unknown
  // kind returns false, so a misspelt kind in the table shows up as a failure.
  const QString cls = o->metaObject()->className();
  if (kind == "label") return cls == "QLabel";
  if (kind == "group") return cls == "QGroupBox";
  if (kind == "bmpbutton") return qobject_cast<const platform::BmpButton*>(o);
  if (kind == "edit") return cls == "QLineEdit";
  if (kind == "slider") return cls == "QSlider";
  if (kind == "updown") return qobject_cast<const platform::UpDown*>(o);
  if (kind == "combo") return cls == "QComboBox";
  // Both LED kinds share one class and are told apart by kind(): a Toggle button matches
  // "ledtoggle" and fails "ledpush".
  if (kind == "ledtoggle" || kind == "ledpush") {
    auto* b = qobject_cast<const platform::LedButton*>(o);
    return b && (b->kind() == platform::LedButton::Toggle) == (kind == "ledtoggle");
  }
  if (kind == "meter") return o->inherits("LProgressBar");
  if (kind == "rzmeter") return qobject_cast<const platform::RzMeter*>(o);
  if (kind == "fftplot") return o->inherits("LMyFFTDrawHpLp6dB");
  if (kind == "peqtable") return o->inherits("TMyPEQType8");
  if (kind == "bandheader") return o->inherits("TBandTableHeader");
  if (kind == "xyplot") return qobject_cast<const platform::XYPlot*>(o);
  if (kind == "timer") return cls == "QTimer";
  if (kind == "radio") return cls == "QRadioButton";
  if (kind == "panel") return cls == "QFrame";
  if (kind == "image") return qobject_cast<const platform::ImageBox*>(o);
  if (kind == "shape") return qobject_cast<const platform::Shape*>(o);
  if (kind == "speedbutton") return cls == "QToolButton";
  if (kind == "button") return cls == "QPushButton";
  if (kind == "paintbox") return qobject_cast<const platform::PaintBox*>(o);
  if (kind == "menu") return qobject_cast<const QAction*>(o);
  return false;
}

QString captionOf(const QObject* o) {
  if (auto* l = qobject_cast<const QLabel*>(o)) return l->text();
  // QAbstractButton covers push, radio and tool buttons. Any object not matched here gives an
  // empty caption, so a table caption on it fails the comparison.
  if (auto* b = qobject_cast<const QAbstractButton*>(o)) return b->text();
  if (auto* e = qobject_cast<const QLineEdit*>(o)) return e->text();
  if (auto* a = qobject_cast<const QAction*>(o)) return a->text();
  if (auto* g = qobject_cast<const QGroupBox*>(o)) return g->title();
  return QString();
}

// A control name is one of these prefixes followed by a capital letter or digit. For example
// "lbPstNum" and "tmInLevelDet" match, while "label" does not.
const QRegularExpression kControlName(
    "^(lb|rzg|rzb|cvd|is|ud|rzc|vrb|pb|fftDraw|peqPeq|ip|tm|rb|pl|im|sp|rzm|bn|sb|l|b)[A-Z0-9]");

class MainControls : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { platform::endpoints().deviceAddress = "0.0.0.0"; }
};

TEST_F(MainControls, EveryControlOfTheTableExistsOnceWithItsKindTagAndCaption) {
  const std::vector<Row> rows = loadTable();
  // More than 1500 rows guards against an empty or truncated table being checked vacuously.
  ASSERT_GT(rows.size(), 1500u);
  TfmMain form;  // the form as built, before its OnCreate
  QSet<QString> names;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name.toStdString());
    EXPECT_FALSE(names.contains(r.name)) << "listed twice";
    names.insert(r.name);
    const QList<QObject*> found = form.findChildren<QObject*>(r.name);
    // Asserting stops at the first name found zero or several times, because found.first() below
    // needs exactly one object.
    ASSERT_EQ(found.size(), 1);
    QObject* o = found.first();
    EXPECT_TRUE(hasKind(o, r.kind)) << "kind " << r.kind.toStdString() << ", is "
                                    << o->metaObject()->className();
    // A control without a Tag property converts to 0, so it passes for a row whose tag is 0.
    EXPECT_EQ(o->property("Tag").toInt(), r.tag);
    if (!r.caption.isEmpty()) {
      EXPECT_EQ(captionOf(o).toStdString(), r.caption.toStdString());
    }
  }
  // Every control-like name on the form is in the table.
  for (QObject* o : form.findChildren<QObject*>()) {
    const QString n = o->objectName();
    // Only names shaped like control names are checked against the table; unnamed objects and
    // other names are ignored.
    if (kControlName.match(n).hasMatch()) {
      EXPECT_TRUE(names.contains(n)) << n.toStdString();
    }
  }
}

TEST_F(MainControls, NoCaptionIsCutOffAtTheDesignSize) {
  TfmMain form;
  // FormCreate runs before show, so the measured captions are those set at creation, at the form's
  // design size.
  form.FormCreate();
  form.show();
  for (QWidget* w : form.Client()->findChildren<QWidget*>()) {
    // The band tables lay out their own rows.
    bool inTable = false;
    // Every ancestor is walked, so a widget nested at any depth inside a band table counts as in
    // it.
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) inTable |= p->inherits("TMyPEQTable");
    // Inside a band table, only BmpButton widgets reach the measurements below.
    if (inTable && !qobject_cast<platform::BmpButton*>(w)) continue;
    QString text;
    // room starts at the widget's width and loses each kind's margin. A label loses its positive
    // indent, push buttons and edits lose 6, and radio and LED buttons lose 18 for their mark. A
    // radio 100 pixels wide therefore has room 82.
    int room = w->width();
    if (auto* l = qobject_cast<QLabel*>(w)) {
      if (l->wordWrap()) continue;
      text = l->text();
      room -= l->indent() > 0 ? l->indent() : 0;
    } else if (auto* b = qobject_cast<QPushButton*>(w)) {
      text = b->text();
      room -= 6;
    } else if (auto* r = qobject_cast<QRadioButton*>(w)) {
      text = r->text();
      room -= 18;
    } else if (auto* g = qobject_cast<platform::LedButton*>(w)) {
      text = g->text();
      room -= 18;
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
      // An edit with zero width is skipped.
      if (e->width() == 0) continue;
      text = e->text();
      room -= 6;
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
      int widest = 0;
      for (int i = 0; i < c->count(); ++i)
        widest = std::max(widest, c->fontMetrics().horizontalAdvance(c->itemText(i)));
      // The combo's widest item must fit its width minus 20; a 120-pixel combo allows items up to
      // 100 pixels.
      EXPECT_LE(widest, c->width() - 20) << w->objectName().toStdString();
      continue;
    } else {
      continue;
    }
    if (text.isEmpty()) continue;
    EXPECT_LE(w->fontMetrics().horizontalAdvance(text), room)
        << w->objectName().toStdString() << " \"" << text.toStdString() << "\"";
  }
}

}  // namespace
