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

 private:
  static void show(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                   const QString& text) {
    auto* box = new QMessageBox(icon, title, text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(true);
    box->open();
  }
};

BoxNotifier gBox;
Notifier* gCurrentNotifier = nullptr;
}  // namespace

Notifier& notifier() { return gCurrentNotifier ? *gCurrentNotifier : gBox; }
void setNotifier(Notifier* n) { gCurrentNotifier = n; }

}  // namespace platform
