/*
 * Builds the ID/IP dialog in code and keeps its number edits in range. An event filter on the ID
 * edit and the four octet edits sends focus, mouse, leave and Enter events to the Enter, Exit and
 * KeyPress handlers, which select the text or clamp it. The caller sets the host callbacks and the
 * language lookup before showing, and each show the program asks for relabels the dialog and
 * reloads the address from the host. Set checks the ID, and while offline also the octets, before
 * closing with Accepted. Exit, Esc and the close box all end in bnExitClick, and closing_ is true
 * only while the dialog's own done() runs.
 */
#include "device/qt/FNetworkSetup.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QVBoxLayout>

#include "platform/FormPlace.h"

namespace {

const QColor kSilver(192, 192, 192);

// The validator lets typing give only up to three digits or nothing, so ReadNumber later sees
// digits or an empty text. The fixed width and centring keep all four octet edits the same size.
QLineEdit* MakeNumberEdit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setMaxLength(3);
  edit->setValidator(
      new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}"), edit));
  edit->setAlignment(Qt::AlignCenter);
  edit->setFixedWidth(44);
  return edit;
}

// Grey with dark text, or back to the look's own colours.
void SetBaseColour(QLineEdit* edit, bool grey) {
  // A default-constructed QPalette puts the edit back on the application's colours.
  if (!grey) {
    edit->setPalette(QPalette());
    return;
  }
  QPalette p = edit->palette();
  p.setColor(QPalette::Base, kSilver);
  p.setColor(QPalette::Text, Qt::black);
  // Disabled text gets its own darker grey, so the disabled octet edits stay readable on silver.
  p.setColor(QPalette::Disabled, QPalette::Text, QColor(80, 80, 80));
  edit->setPalette(p);
}

// Both the main Return key and the keypad Enter count as Enter.
bool IsEnter(const QEvent* e) {
  if (e->type() != QEvent::KeyPress) return false;
  const int key = static_cast<const QKeyEvent*>(e)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

// The English texts set here are what shows when no language lookup is set, because FormShow
// replaces them only when langText_ exists.
TfmNetworkSetup::TfmNetworkSetup(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setObjectName("fmNetworkSetup");
  setWindowTitle("Setting ID/IP");

  gbIdSetting = new QGroupBox("Input ID Number", this);
  gbIdSetting->setObjectName("gbIdSetting");
  lbMessage = new QLabel("Number", gbIdSetting);
  lbMessage->setObjectName("lbMessage");
  edId = MakeNumberEdit(gbIdSetting, "edId");
  edId->setText("1");
  auto* idRow = new QHBoxLayout(gbIdSetting);
  idRow->addWidget(lbMessage);
  idRow->addWidget(edId);
  idRow->addStretch();

  gbIpSetting = new QGroupBox("Input IP Address", this);
  gbIpSetting->setObjectName("gbIpSetting");
  edIp1 = MakeNumberEdit(gbIpSetting, "edIp1");
  edIp2 = MakeNumberEdit(gbIpSetting, "edIp2");
  edIp3 = MakeNumberEdit(gbIpSetting, "edIp3");
  edIp4 = MakeNumberEdit(gbIpSetting, "edIp4");
  auto* ipRow = new QHBoxLayout(gbIpSetting);
  // The octets are added in order, with a dot label before every one but the first. The input
  // method is switched off for each.
  for (QLineEdit* e : Octets()) {
    e->setAttribute(Qt::WA_InputMethodEnabled, false);
    if (e != edIp1) ipRow->addWidget(new QLabel(".", gbIpSetting));
    ipRow->addWidget(e);
  }

  bnSet = new QPushButton("Set", this);
  bnSet->setObjectName("bnSet");
  // Neither button becomes the default button on focus, so Enter is not turned into a press of Set
  // or Exit.
  bnSet->setAutoDefault(false);
  bnExit = new QPushButton("Exit", this);
  bnExit->setObjectName("bnExit");
  bnExit->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(bnSet);
  buttons->addWidget(bnExit);

  auto* box = new QVBoxLayout(this);
  box->addWidget(gbIdSetting);
  box->addWidget(gbIpSetting);
  box->addLayout(buttons);
  // The dialog takes its layout's size and cannot be resized.
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  edId->installEventFilter(this);
  for (QLineEdit* e : Octets()) e->installEventFilter(this);
  connect(bnSet, &QPushButton::clicked, this, &TfmNetworkSetup::bnSetClick);
  connect(bnExit, &QPushButton::clicked, this, &TfmNetworkSetup::bnExitClick);
}

// The most significant byte comes first: 0xC0A80001 gives 192.168.0.1.
QString TfmNetworkSetup::IpAddressText(std::uint32_t address) {
  return QStringLiteral("%1.%2.%3.%4")
      .arg(address >> 24)
      .arg((address >> 16) & 0xFF)
      .arg((address >> 8) & 0xFF)
      .arg(address & 0xFF);
}

// The text is trimmed first. More than nine characters is refused, so toInt stays below
// 1,000,000,000 and cannot overflow an int. For example, " 042 " reads as 42, while "4a" and ""
// read as nothing.
std::optional<int> TfmNetworkSetup::ReadNumber(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty() || t.size() > 9) return std::nullopt;
  for (QChar c : t) {
    if (c < u'0' || c > u'9') return std::nullopt;
  }
  return t.toInt();
}

// The ID edit only changes colour and stays editable, since Set applies the ID whether or not the
// device is online.
void TfmNetworkSetup::SetConnectedLook(bool connected) {
  gbIpSetting->setEnabled(!connected);
  for (QLineEdit* e : Octets()) {
    e->setEnabled(!connected);
    SetBaseColour(e, connected);
  }
  SetBaseColour(edId, connected);
}

// The octets are reloaded from the host on every show. Octet text left behind by Exit is therefore
// replaced by the stored address the next time the dialog opens.
void TfmNetworkSetup::FormShow() {
  if (langText_) {
    setWindowTitle(langText_("SID_SET_NETWORK"));
    gbIdSetting->setTitle(langText_("SID_INPUT_ID"));
    lbMessage->setText(langText_("SID_NUMBER"));
    gbIpSetting->setTitle(langText_("SID_IP_ADDRESS"));
    bnSet->setText(langText_("SID_SET"));
    bnExit->setText(langText_("SID_EXIT"));
  }
  if (host_.ipAddress) ShowAddress(host_.ipAddress());
}

void TfmNetworkSetup::ShowAddress(std::uint32_t address) {
  // The shift runs 24, 16, 8, 0, so edIp1 gets the most significant byte, the same order
  // bnSetClick packs in.
  int shift = 24;
  for (QLineEdit* e : Octets()) {
    e->setText(QString::number((address >> shift) & 0xFF));
    shift -= 8;
  }
}

bool TfmNetworkSetup::IsOctet(QObject* o) const {
  for (QLineEdit* e : Octets()) {
    if (o == e) return true;
  }
  return false;
}

void TfmNetworkSetup::edIdEnter() { edId->selectAll(); }

void TfmNetworkSetup::edIp1Enter(QLineEdit* edit) {
  if (edit) edit->selectAll();
}

// Clamps into kMinDeviceId..kMaxDeviceId, so 300 becomes 250 and 0 becomes 1. An in-range or
// unreadable value returns false and is left for bnSetClick to judge.
bool TfmNetworkSetup::CorrectId() {
  const auto v = ReadNumber(edId->text());
  if (!v) return false;  // empty: Set refuses it
  if (*v > kMaxDeviceId) {
    edId->setText(QString::number(kMaxDeviceId));
    return true;
  }
  if (*v < kMinDeviceId) {
    edId->setText(QString::number(kMinDeviceId));
    return true;
  }
  return false;
}

// Clamps from above only, so 300 becomes 255. The text holds only digits, so no lower bound is
// needed.
bool TfmNetworkSetup::CorrectOctet(QLineEdit* edit) {
  const auto v = ReadNumber(edit->text());
  if (!v || *v <= 255) return false;
  edit->setText("255");
  return true;
}

void TfmNetworkSetup::edIdExit() {
  if (CorrectId()) edId->selectAll();
}

// Enter always selects the text, whether or not it was corrected, while leaving the edit selects
// it only after a change.
void TfmNetworkSetup::edIdKeyPress() {
  CorrectId();
  edId->selectAll();
}

void TfmNetworkSetup::edIp1Exit(QLineEdit* edit) {
  if (edit && CorrectOctet(edit)) edit->selectAll();
}

void TfmNetworkSetup::edIp1KeyPress(QLineEdit* edit) {
  if (!edit) return;
  CorrectOctet(edit);
  edit->selectAll();
}

// The ID and the address are handled separately. A refused ID does not stop the address from being
// applied, and either one succeeding closes the dialog. Without an isOnline callback the address
// step is skipped.
void TfmNetworkSetup::bnSetClick() {
  bool accepted = false;
  bool applied = false;

  const auto id = ReadNumber(edId->text());
  if (!id || *id < kMinDeviceId || *id > kMaxDeviceId) {
    if (host_.showInformation) {
      host_.showInformation(langText_ ? langText_("SID_ID_NUMBER_ERROR") : "ID Setting Error");
    }
    if (host_.deviceId) edId->setText(QString::number(host_.deviceId()));
  } else {
    if (host_.setDeviceId) host_.setDeviceId(*id);
    accepted = true;
  }

  if (host_.isOnline && !host_.isOnline()) {
    std::uint32_t address = 0;
    bool valid = true;
    // Each octet is clamped first and then shifted in, most significant first. For 192, 168, 0, 1
    // the value builds up as 0xC0, 0xC0A8, 0xC0A800, 0xC0A80001. An empty octet stops the loop,
    // and the edits are refilled from the host.
    for (QLineEdit* e : Octets()) {
      CorrectOctet(e);
      const auto v = ReadNumber(e->text());
      if (!v) {
        valid = false;
        break;
      }
      address = (address << 8) | static_cast<std::uint32_t>(*v & 0xFF);
    }
    if (valid) {
      if (host_.setIpAddress) host_.setIpAddress(address);
      applied = true;
    } else if (host_.ipAddress) {
      ShowAddress(host_.ipAddress());
    }
  }

  if (accepted || applied) {
    closing_ = true;
    done(QDialog::Accepted);
    closing_ = false;
  }
}

void TfmNetworkSetup::bnExitClick() {
  if (host_.deviceId) edId->setText(QString::number(host_.deviceId()));
  closing_ = true;
  done(QDialog::Rejected);
  closing_ = false;
}

void TfmNetworkSetup::reject() {
  // A dismissed ID must not be shown (and applied by Set) at the next opening.
  if (!closing_) bnExitClick();
}

// Spontaneous show events come from the window system, for example when a minimised dialog is
// restored. Only a show the program asks for reloads the texts and the address and centres the
// dialog, so a restore keeps edits in progress.
void TfmNetworkSetup::showEvent(QShowEvent* e) {
  if (!e->spontaneous()) {
    FormShow();
    platform::CentreOnScreen(this);
  }
  QDialog::showEvent(e);
}

// Objects other than the ID edit and the four octets go straight to the base filter. Enter is
// consumed by returning true, so the edit never sees it, while all other events pass on after
// their handler.
bool TfmNetworkSetup::eventFilter(QObject* watched, QEvent* e) {
  auto* edit = qobject_cast<QLineEdit*>(watched);
  const bool isId = watched == edId;
  if (!edit || (!isId && !IsOctet(watched))) return QDialog::eventFilter(watched, e);
  switch (e->type()) {
    case QEvent::FocusIn:
    case QEvent::MouseButtonPress:
      // After the edit's own handling, which places the cursor.
      QMetaObject::invokeMethod(
          this, [this, edit, isId] { isId ? edIdEnter() : edIp1Enter(edit); },
          Qt::QueuedConnection);
      break;
    case QEvent::FocusOut:
      isId ? edIdExit() : edIp1Exit(edit);
      break;
    case QEvent::KeyPress:
      if (IsEnter(e)) {
        isId ? edIdKeyPress() : edIp1KeyPress(edit);
        return true;
      }
      break;
    default:
      break;
  }
  return QDialog::eventFilter(watched, e);
}
