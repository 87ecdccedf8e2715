/*
 * Builds a top-level window whose only child is a read-only, unwrapped plain-text box with a
 * 13-pixel monospaced font that fills the window without margins; callers write the dump into
 * moShowCode.
 */
#include "updater/FProgData.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "platform/Fonts.h"

namespace upd {

TfmProgData::TfmProgData(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName("fmProgData");
  setWindowTitle("Program Data");
  resize(654, 545);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  moShowCode = new QPlainTextEdit(this);
  moShowCode->setObjectName("moShowCode");
  moShowCode->setReadOnly(true);
  // Without wrapping, each 16-byte dump row stays on one line.
  moShowCode->setLineWrapMode(QPlainTextEdit::NoWrap);
  moShowCode->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont mono = platform::FormFont(QStringLiteral("Arial monospaced for SAP"));
  mono.setPixelSize(13);
  moShowCode->setFont(mono);
  moShowCode->setPlainText("Memo1");
  layout->addWidget(moShowCode);
}

}  // namespace upd
