#pragma once
// Message boxes. The program shows them without a nested event loop (the box
// is opened and the caller goes on); tests install a recorder instead.
#include <QString>
#include <functional>

class QWidget;

namespace platform {

class Notifier {
 public:
  virtual ~Notifier() = default;
  // An information box with an OK button.
  virtual void information(QWidget* parent, const QString& title,
                           const QString& text) = 0;
  // An error box with an OK button (exceptions, read errors).
  virtual void error(QWidget* parent, const QString& title,
                     const QString& text) = 0;
  // An information box with an OK button whose caller goes on only once the
  // user has closed it: `closed` is that continuation. The default shows the
  // box through information() and runs `closed` at once.
  virtual void informationThen(QWidget* parent, const QString& title,
                               const QString& text, std::function<void()> closed);
};

// The current notifier (the message box one unless a test set another).
Notifier& notifier();
// Installs n (not owned); null restores the message box notifier.
void setNotifier(Notifier* n);

}  // namespace platform
