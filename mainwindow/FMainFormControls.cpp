// The display controls of the controls library on the main window's form.
#include "mainwindow/FMainForm.h"

#include <QPainter>

namespace mainform {

namespace {
// Stands in for a display control of the controls library while that
// library is not part of the build.
class PendingControl : public QFrame {
 public:
  PendingControl(const char* kind, QWidget* parent) : QFrame(parent) {
    setProperty("pendingKind", kind);
    setFrameShape(QFrame::Box);
  }
};
}  // namespace

QWidget* meter(QWidget* parent, const QString& name, int tag, const QRect& g, int segments) {
  auto* m = named(new PendingControl("LProgressBar", parent), name, tag);
  m->setProperty("Max", segments);
  m->setGeometry(g);
  return m;
}

QWidget* fftPlot(QWidget* parent, const QString& name, int tag, const QRect& g) {
  auto* p = named(new PendingControl("LMyFFTDrawHpLp6dB", parent), name, tag);
  p->setGeometry(g);
  return p;
}

QWidget* peqTable(QWidget* parent, const QString& name, int tag, const QRect& g, int bands) {
  auto* t = named(new PendingControl("TMyPEQType8", parent), name, tag);
  t->setProperty("ChannelNumber", bands);
  t->setGeometry(g);
  return t;
}

}  // namespace mainform
