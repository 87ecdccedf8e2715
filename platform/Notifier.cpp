/*
 * Shows message boxes through QMessageBox without a nested event loop: each box is opened modally
 * with open(), frees itself when closed, and the caller returns at once. notifier() returns the
 * installed notifier, or this file's BoxNotifier instance when none is set.
 */
#include "platform/Notifier.h"

#include <QMessageBox>

namespace platform {

namespace {
class BoxNotifier : public Notifier {
 public:
  void information(QWidget* parent, const QString& title, const QString& text) override {
    show(parent, QMessageBox::Information, title, text);
  }
  void error(QWidget* parent, const QString& title, const QString& text) override {
    show(parent, QMessageBox::Critical, title, text);
  }
  void informationThen(QWidget* parent, const QString& title, const QString& text,
                       std::function<void()> closed) override {
    QMessageBox* box = show(parent, QMessageBox::Information, title, text);
    // The continuation runs on the box's finished signal, whichever button or key closed it. The
    // box is the connection's context, so the connection goes away with it.
    if (closed) QObject::connect(box, &QDialog::finished, box, [closed = std::move(closed)](int) { closed(); });
  }

 private:
  static QMessageBox* show(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                           const QString& text) {
    auto* box = new QMessageBox(icon, title, text, QMessageBox::Ok, parent);
    // The box frees itself once closed, because no caller keeps a pointer to it.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(true);
    box->open();
    return box;
  }
};

BoxNotifier gBox;
Notifier* gCurrentNotifier = nullptr;
}  // namespace

// Fallback for notifiers that cannot wait: the box is shown and `closed` runs before this function
// returns.
void Notifier::informationThen(QWidget* parent, const QString& title, const QString& text,
                               std::function<void()> closed) {
  information(parent, title, text);
  if (closed) closed();
}

Notifier& notifier() { return gCurrentNotifier ? *gCurrentNotifier : gBox; }
void setNotifier(Notifier* n) { gCurrentNotifier = n; }

}  // namespace platform
