/*
 * Gives the program its dark look as a proxy over Fusion. Install sets the style once, then a dark
 * application palette, per-class palettes built from that palette, and the fonts. polish reads
 * each widget's "role" property to set label colours and fonts. The draw methods paint buttons,
 * edits, menus, group boxes, vertical sliders, combo boxes, tool buttons and progress bars
 * themselves, and hand anything else to Fusion. Vertical sliders share SliderGroove and
 * SliderHandle across painting, subControlRect and hitTestComplexControl, so the handle is drawn
 * where mouse presses find it. pixelMetric returns the same sizes, so Qt's own slider layout
 * agrees with them.
 */
#include "mainwindow/DarkStyle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSlider>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolButton>
#include <memory>

#include "controls/PlotTypes.h"
#include "platform/Fonts.h"

namespace {

// ---- colours ---------------------------------------------------------------

constexpr QRgb kWindow = 0x16191e;         // window faces
constexpr QRgb kText = 0xd8dde5;           // text on window faces
constexpr QRgb kLabelText = 0xc9d0da;      // labels
constexpr QRgb kDisabledText = 0x6a7280;   // text of a disabled control
constexpr QRgb kSelection = 0x34506e;      // chosen item, selected text
constexpr QRgb kBrightText = 0xe4e8ee;     // buttons, menus, lists to pick from
constexpr QRgb kEditBack = 0x0b0d10;       // edits, read-outs, slider groove
// Text of line edits, also used by "lcd" labels.
constexpr QRgb kEditText = 0x7fe08a;
constexpr QRgb kEditDisabledText = 0x5a6270;
constexpr QRgb kEditBorder = 0x2f3640;
constexpr QRgb kComboBack = 0x262b33;
constexpr QRgb kComboBorder = 0x39414d;
constexpr QRgb kPopupBack = 0x23272e;
constexpr QRgb kMenuBarBack = 0x20242b;
constexpr QRgb kDeepBorder = 0x0d0f12;
constexpr QRgb kRadioText = 0xc0c0c0;
constexpr QRgb kRadioOnText = 0xffff00;
constexpr QRgb kSliderBack = 0x39414d;
constexpr QRgb kSliderFill = 0x2e6b9e;
constexpr QRgb kFocus = 0xffb84d;          // the focus mark on dark faces
constexpr QRgb kFocusOnLight = 0x103a80;   // ... and on light ones

// Builds an opaque colour from 0xRRGGBB.
QColor rgb(QRgb v) { return QColor::fromRgb(v); }

// An empty array when the widget is null or has no "role" property; every lookup below then falls
// to its default.
QByteArray RoleOf(const QWidget* w) {
  return w ? w->property("role").toByteArray() : QByteArray();
}

// A group box's face: background, border (none when invalid).
struct GroupFace {
  QColor back, border;
};

// Any unknown or empty role gets the last, default face.
GroupFace FaceOfGroup(const QByteArray& role) {
  if (role == "page") return {rgb(0x1a1d22), rgb(0x262b33)};
  // The invalid border makes FillRounded fill without a pen, so a flat group box draws nothing
  // visible.
  if (role == "flat") return {Qt::transparent, QColor()};
  if (role == "overlay") return {QColor(20, 24, 30, 200), rgb(0x2c323b)};
  if (role == "strip") return {rgb(0x20252c), rgb(0x303743)};
  return {rgb(0x1d2127), rgb(0x2c323b)};
}

// A label's face for the roles that have one: background, border, radius.
struct LabelFace {
  QColor back, border;
  qreal radius = 0;
};

// Leaves f untouched and returns false for roles without a face; CE_ShapedFrame then falls back to
// its other cases.
bool FaceOfLabel(const QByteArray& role, LabelFace& f) {
  if (role == "lcd" || role == "mips") {
    f = {rgb(kEditBack), rgb(0x2a3038), 2};
    return true;
  }
  if (role == "badge") {
    f = {rgb(0x7a2f1c), QColor(), 3};
    return true;
  }
  return false;
}

// A label drawn in a one-pixel border with a padding at its left: its text
// keeps clear of both, and is indented by half an "x" as in any framed label.
void Framed(QLabel* l, int padLeft) {
  // The margins match the one-pixel border that CE_ShapedFrame draws, plus padLeft more at the
  // left.
  l->setContentsMargins(1 + padLeft, 1, 1, 1);
  l->setIndent(l->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2);
}

// A rounded rectangle with a one-pixel border inside r.
void FillRounded(QPainter* p, const QRectF& r, qreal radius, const QBrush& back,
                 const QColor& border) {
  // The painter's state is saved and restored so that callers keep their own pen, brush and hints.
  p->save();
  p->setRenderHint(QPainter::Antialiasing, true);
  if (border.isValid()) {
    p->setPen(QPen(border, 1));
    p->setBrush(back);
    // The half-pixel inset puts the centre of the one-pixel pen on pixel centres, so the border
    // lands inside r instead of straddling its edge.
    p->drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  } else {
    p->setPen(Qt::NoPen);
    p->setBrush(back);
    p->drawRoundedRect(r, radius, radius);
  }
  p->restore();
}

// ---- focus ---------------------------------------------------------------------

// Whether the control the option draws holds the keyboard focus.
bool HasFocus(const QStyleOption* opt) { return opt->state & QStyle::State_HasFocus; }

// The focus mark: a ring two pixels wide just inside r, in a colour that
// stands out from the face it is drawn on.
void DrawFocusRing(QPainter* p, const QRect& r, qreal radius, const QColor& face = QColor()) {
  // A face counts as light only when it is valid, not fully transparent, and has a lightness above
  // 0.45. With the default invalid face the ring uses kFocus.
  const bool light = face.isValid() && face.alpha() > 0 && face.lightnessF() > 0.45;
  p->save();
  p->setRenderHint(QPainter::Antialiasing, true);
  p->setPen(QPen(rgb(light ? kFocusOnLight : kFocus), 2));
  p->setBrush(Qt::NoBrush);
  // A 2-pixel pen centred one pixel inside r covers the outer two pixels of r.
  p->drawRoundedRect(QRectF(r).adjusted(1, 1, -1, -1), radius, radius);
  p->restore();
}

// ---- buttons -----------------------------------------------------------------

struct ButtonFace {
  QColor top, bottom, border, text;
};

ButtonFace FaceOfButton(const QStyleOption* opt, const QWidget* w) {
  QByteArray role = RoleOf(w);
  // Not const: a "DisabledLook" button is treated as on.
  bool on = opt->state & QStyle::State_On;
  const bool enabled = opt->state & QStyle::State_Enabled;
  const bool hover = enabled && (opt->state & QStyle::State_MouseOver);
  // A button with a "DisabledLook" is drawn, while disabled, as a button of
  // that role that stays down; a "FontColor" (0x00BBGGRR) sets the caption
  // of an enabled one.
  const QVariant stayDown = w ? w->property("DisabledLook") : QVariant();
  const bool disabledDown = !enabled && stayDown.isValid();
  // The role also changes, so a disabled button can be drawn with another role's colours.
  if (disabledDown) role = stayDown.toByteArray(), on = true;
  // The order of the steps below matters: each later step overrides the earlier ones, and
  // BypassColor replaces the whole face last of all.
  ButtonFace f{rgb(0x3a414c), rgb(0x2a3038), rgb(0x11141a), rgb(kBrightText)};
  if (hover) f.top = rgb(0x46505e), f.bottom = rgb(0x323944);
  // The on face replaces the hover colours completely, so a pressed or checked button shows no
  // hover.
  if (on) f = {rgb(0x1f5e8c), rgb(0x17476b), rgb(0x0b2a40), Qt::white};
  if (!enabled && !disabledDown) f.text = rgb(kDisabledText);
  // The page and link buttons keep their caption colour even when disabled.
  if (role == "page") {
    // This is set after the disabled text colour, so a page button stays white even when disabled.
    f.text = Qt::white;
    if (on) f.top = rgb(0x2b6fa3), f.bottom = rgb(0x1b4c74), f.text = rgb(0x9fd0ff);
  } else if (role == "link") {
    f.text = rgb(0xffb070);
  } else if (role == "mute" && on) {
    // Only the face turns red; the caption keeps the colour chosen above.
    f.top = rgb(0xb02a20), f.bottom = rgb(0x7d1a14), f.border = rgb(0x3d0b08);
  }
  // A disabled button drawn with a DisabledLook ignores FontColor and keeps the on caption.
  if (!disabledDown && w) {
    const QVariant caption = w->property("FontColor");
    if (caption.isValid()) f.text = ToQColor(caption.toUInt());
  }
  // A button that carries a face colour of its own (a band table's bypass
  // button: light red when its band is bypassed, silver when not) is drawn
  // flat in that colour; its caption is black or white, whichever stands
  // out, and grey only while the button is disabled.
  if (const QVariant own = w ? w->property("BypassColor") : QVariant(); own.isValid()) {
    const QColor face = ToQColor(own.toUInt());
    const bool light = face.lightnessF() > 0.45;
    // A light face gets a darker border and black text; a dark face gets a lighter border and
    // white text.
    f = {face, face, light ? face.darker(170) : face.lighter(160), light ? Qt::black : Qt::white};
    if (!enabled) f.text = light ? face.darker(150) : face.lighter(150);
  }
  return f;
}

// The face, with the focus mark when the button holds the focus.
void DrawButtonFace(QPainter* p, const QRect& r, const ButtonFace& f, bool focused) {
  // The gradient runs from the top edge to the bottom edge.
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, f.top);
  g.setColorAt(1, f.bottom);
  // The fill uses a 4-pixel radius, and the focus ring below uses the same radius so that it
  // follows the corners.
  FillRounded(p, r, 4, g, f.border);
  // The top colour of the gradient decides whether the ring uses the dark or the light focus
  // colour.
  if (focused) DrawFocusRing(p, r, 4, f.top);
}

// ---- sliders -------------------------------------------------------------------

constexpr int kGrooveWidth = 8;   // 6 inside a one-pixel border
// These sizes are also returned from pixelMetric, so Qt's slider arithmetic uses the same handle.
constexpr int kHandleWidth = 24;
constexpr int kHandleLength = 14;  // 12 inside a one-pixel border

// False when the option is not a slider option, so horizontal sliders and bad casts both go to
// Fusion.
bool IsVerticalSlider(const QStyleOptionComplex* opt) {
  const auto* s = qstyleoption_cast<const QStyleOptionSlider*>(opt);
  return s && s->orientation == Qt::Vertical;
}

// The groove is centred across the slider's width and runs its full height.
QRect SliderGroove(const QStyleOptionSlider* s) {
  const QRect r = s->rect;
  return {r.x() + (r.width() - kGrooveWidth) / 2, r.y(), kGrooveWidth, r.height()};
}

QRect SliderHandle(const QStyleOptionSlider* s) {
  const QRect r = s->rect;
  // The handle travels the height less its own length, clamped at 0 for a slider shorter than the
  // handle. For example, a height of 114 gives a span of 100, and a value of 5 in 0..10 puts the
  // handle's top at 50, so it covers 50..63.
  const int span = std::max(0, r.height() - kHandleLength);
  const int pos =
      QStyle::sliderPositionFromValue(s->minimum, s->maximum, s->sliderPosition, span, s->upsideDown);
  return {r.x() + (r.width() - kHandleWidth) / 2, r.y() + pos, kHandleWidth, kHandleLength};
}

// ---- group boxes -----------------------------------------------------------------

constexpr int kGroupTitleLeft = 6;

// The title box is the text's size plus one pixel all round, one pixel below the group box's top.
QRect GroupTitle(const QStyleOptionGroupBox* g) {
  const QSize text = g->fontMetrics.size(Qt::TextShowMnemonic, g->text);
  QRect r(0, 1, text.width() + 2, text.height() + 2);
  // A centred title sits in the middle, a right-aligned title sits kGroupTitleLeft from the right
  // edge, and any other alignment puts it kGroupTitleLeft from the left.
  switch (g->textAlignment & Qt::AlignHorizontal_Mask) {
    case Qt::AlignHCenter: r.moveLeft((g->rect.width() - r.width()) / 2); break;
    case Qt::AlignRight: r.moveLeft(g->rect.width() - r.width() - kGroupTitleLeft); break;
    default: r.moveLeft(kGroupTitleLeft); break;
  }
  // The box is worked out relative to the group box and then moved to its position.
  return r.translated(g->rect.topLeft());
}

}  // namespace

// ---- installation ------------------------------------------------------------------

LDarkStyle::LDarkStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {
  // QProxyStyle takes ownership of the Fusion base style created here.
  setObjectName(QStringLiteral("dsp-dark"));
}

// Built fresh on each call from a temporary Fusion style, which unique_ptr deletes on return.
QPalette LDarkStyle::Palette() {
  // The shading colours (light, dark, ...) stay Fusion's: the sunken frames
  // of the meters are drawn with them.
  const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  QPalette p = fusion->standardPalette();
  // all sets a role in every colour group; off sets only the Disabled group.
  auto all = [&](QPalette::ColorRole role, QRgb c) { p.setColor(role, rgb(c)); };
  auto off = [&](QPalette::ColorRole role, QRgb c) { p.setColor(QPalette::Disabled, role, rgb(c)); };
  all(QPalette::Window, kWindow);
  all(QPalette::WindowText, kText);
  all(QPalette::Base, kEditBack);
  all(QPalette::AlternateBase, 0x1d2127);
  all(QPalette::Text, kText);
  all(QPalette::Button, 0x2a3038);
  all(QPalette::ButtonText, kBrightText);
  all(QPalette::BrightText, 0xffffff);
  all(QPalette::Highlight, kSelection);
  all(QPalette::HighlightedText, 0xffffff);
  all(QPalette::ToolTipBase, kPopupBack);
  all(QPalette::ToolTipText, kBrightText);
  all(QPalette::PlaceholderText, kDisabledText);
  all(QPalette::Link, 0x7fb8ff);
  // The Disabled overrides come after the all calls, which would otherwise overwrite them.
  off(QPalette::WindowText, kDisabledText);
  off(QPalette::ButtonText, kDisabledText);
  off(QPalette::Text, kEditDisabledText);
  return p;
}

namespace {

// base with the given text roles (active and inactive) in one colour.
QPalette WithText(QPalette p, std::initializer_list<QPalette::ColorRole> roles, QRgb colour) {
  // Only the Active and Inactive groups change, so disabled text keeps the base palette's colours.
  for (auto cg : {QPalette::Active, QPalette::Inactive})
    for (auto role : roles) p.setColor(cg, role, rgb(colour));
  return p;
}

// Each palette is registered by class name, so it applies to that class and its subclasses instead
// of the application palette.
void InstallClassPalettes(const QPalette& base) {
  QApplication::setPalette(WithText(base, {QPalette::WindowText}, kLabelText), "QLabel");
  QApplication::setPalette(WithText(base, {QPalette::Text}, kEditText), "QLineEdit");
  QApplication::setPalette(WithText(base, {QPalette::WindowText}, kRadioText), "QRadioButton");
  // Combo boxes and menus use the bright colour for every text role, whatever they draw their text
  // with.
  const auto bright = {QPalette::Text, QPalette::ButtonText, QPalette::WindowText};
  QPalette combo = WithText(base, bright, kBrightText);
  combo.setColor(QPalette::Button, rgb(kComboBack));
  combo.setColor(QPalette::Base, rgb(kPopupBack));
  QApplication::setPalette(combo, "QComboBox");
  QPalette menu = WithText(base, bright, kBrightText);
  menu.setColor(QPalette::Window, rgb(kPopupBack));
  menu.setColor(QPalette::Button, rgb(kMenuBarBack));
  QApplication::setPalette(menu, "QMenu");
  // The menu bar shares the menu's palette; PE_PanelMenuBar and CE_MenuBarItem paint its face
  // directly anyway.
  QApplication::setPalette(menu, "QMenuBar");
  QPalette bar = base;
  // CE_ProgressBarContents fills the bar with the palette's highlight, so this colour sets the
  // fill.
  bar.setColor(QPalette::Highlight, rgb(kSliderFill));
  QApplication::setPalette(bar, "QProgressBar");
}

}  // namespace

void LDarkStyle::Install() {
  // Returns early when the style is already installed, so repeated calls neither replace the style
  // nor reset palettes.
  if (qobject_cast<LDarkStyle*>(QApplication::style())) return;
  // QApplication takes ownership of the new style.
  QApplication::setStyle(new LDarkStyle);
  const QPalette p = Palette();
  QApplication::setPalette(p);
  // The class palettes are built from the same base palette, so their other roles match the
  // application palette.
  InstallClassPalettes(p);
  platform::UseProjectFonts();
}

// Whatever asks the style for its default palette gets the dark one, not Fusion's.
QPalette LDarkStyle::standardPalette() const { return Palette(); }

// ---- per-widget look -----------------------------------------------------------------

void LDarkStyle::polish(QWidget* w) {
  QProxyStyle::polish(w);
  // Without WA_Hover these widgets get no State_MouseOver, so the hover face in FaceOfButton would
  // never show.
  if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
      qobject_cast<QSlider*>(w))
    w->setAttribute(Qt::WA_Hover, true);
  const QByteArray role = RoleOf(w);
  // Widgets without a role keep their class palette and font.
  if (role.isEmpty()) return;
  // Copies the widget's font, lets change edit it and sets it back, so only the touched attributes
  // differ.
  auto setFont = [w](auto&& change) {
    QFont f = w->font();
    change(f);
    w->setFont(f);
  };
  auto bold = [](QFont& f) { f.setBold(true); };
  // Each branch uses the comma operator to set the colour and, for some roles, the font or the
  // frame margins too.
  if (auto* l = qobject_cast<QLabel*>(w)) {
    QColor colour;
    if (role == "heading") colour = rgb(0xf0c060), setFont(bold);
    else if (role == "caption") colour = rgb(0x9aa6b6);
    else if (role == "scale") colour = rgb(0x8a96a6);
    else if (role == "lcd") colour = rgb(kEditText), Framed(l, 3);
    else if (role == "mips") colour = Qt::white, setFont(bold), Framed(l, 0);
    else if (role == "badge") colour = rgb(0xffe0b0), setFont(bold);
    else if (role == "readout") colour = rgb(0xffd27a);
    else if (role == "delayline")
      colour = rgb(0x5d8fbf), setFont([](QFont& f) { f.setFamilies({platform::ProjectFamily(QStringLiteral("Monospace"))}); });
    // A colour the program set itself stays.
    if (colour.isValid() && !l->testAttribute(Qt::WA_SetPalette)) {
      // Only Active and Inactive change; a disabled label keeps the disabled text colour.
      QPalette p = l->palette();
      p.setColor(QPalette::Active, QPalette::WindowText, colour);
      p.setColor(QPalette::Inactive, QPalette::WindowText, colour);
      l->setPalette(p);
    }
  } else if (qobject_cast<QAbstractButton*>(w)) {
    // Other button roles keep their font; their colours come from FaceOfButton when drawn.
    if (role == "page" || role == "link") setFont(bold);
    if (role == "band") setFont([](QFont& f) { f.setPixelSize(10); });
  }
}

// Metrics not listed here come from Fusion.
int LDarkStyle::pixelMetric(PixelMetric m, const QStyleOption* opt, const QWidget* w) const {
  switch (m) {
    case PM_DefaultFrameWidth:
      return 1;
    // The slider length and thickness match SliderHandle, so Qt's own position and size-hint
    // arithmetic uses the same handle.
    case PM_SliderLength:
      return kHandleLength;
    case PM_SliderThickness:
    case PM_SliderControlThickness:
      return kHandleWidth;
    case PM_RadioButtonLabelSpacing:
    case PM_CheckBoxLabelSpacing:
      return 3;
    // A zero shift keeps a pressed button's caption from moving.
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
      return 0;
    default:
      return QProxyStyle::pixelMetric(m, opt, w);
  }
}

// ---- drawing -----------------------------------------------------------------------

void LDarkStyle::drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p,
                               const QWidget* w) const {
  switch (pe) {
    // The bevel, command and tool panels all share one face and ring.
    case PE_PanelButtonCommand:
    case PE_PanelButtonBevel:
    case PE_PanelButtonTool:
      DrawButtonFace(p, opt->rect, FaceOfButton(opt, w), HasFocus(opt));
      return;
    // The default-button frame is not drawn, so default buttons look like any other.
    case PE_FrameDefaultButton:
      return;
    case PE_FrameFocusRect:
      // Push buttons, tool buttons and lists to pick from carry the mark on
      // their face (drawn with it); every other control (radio and check
      // buttons, the own-drawn buttons and arrows, the current item of a
      // list) gets it here, whenever it holds the focus.
      if (qobject_cast<const QPushButton*>(w) || qobject_cast<const QToolButton*>(w) ||
          qobject_cast<const QComboBox*>(w))
        return;
      // The radius of 3 matches the edits' and combo boxes' corners.
      DrawFocusRing(p, opt->rect, 3);
      return;
    case PE_PanelLineEdit:
      if (const auto* f = qstyleoption_cast<const QStyleOptionFrame*>(opt)) {
        // A framed edit gets a rounded border; a frameless one only gets its base fill.
        if (f->lineWidth > 0)
          FillRounded(p, opt->rect, 3, opt->palette.base(), rgb(kEditBorder));
        else
          p->fillRect(opt->rect, opt->palette.base());
        if (HasFocus(opt)) DrawFocusRing(p, opt->rect, 3);
        return;
      }
      // If the option is not a frame option, the edit is left to Fusion.
      break;
    case PE_FrameLineEdit:
      // Only the border is drawn; the fill comes from PE_PanelLineEdit.
      FillRounded(p, opt->rect, 3, Qt::NoBrush, rgb(kEditBorder));
      if (HasFocus(opt)) DrawFocusRing(p, opt->rect, 3);
      return;
    case PE_PanelMenu:
    case PE_FrameMenu:
      p->save();
      p->fillRect(opt->rect, rgb(kPopupBack));
      p->setPen(rgb(kDeepBorder));
      p->drawRect(opt->rect.adjusted(0, 0, -1, -1));
      p->restore();
      return;
    case PE_PanelMenuBar:
      p->save();
      p->fillRect(opt->rect, rgb(kMenuBarBack));
      p->setPen(rgb(kDeepBorder));
      // A one-pixel line along the bottom separates the bar from the page; CE_MenuBarItem leaves
      // it showing.
      p->drawLine(opt->rect.bottomLeft(), opt->rect.bottomRight());
      p->restore();
      return;
    // CC_GroupBox paints the frame itself, so this element draws nothing.
    case PE_FrameGroupBox:
      return;  // drawn with the group box
    case PE_IndicatorRadioButton:
      // A grey dot when chosen, nothing otherwise: the caption's colour
      // tells the state.
      if (opt->state & State_On) {
        p->save();
        p->setRenderHint(QPainter::Antialiasing, true);
        // The pen and brush are fixed greys, so the dot does not follow the palette.
        p->setPen(QPen(QColor(0x8c, 0x8d, 0x8d), 0.6));
        p->setBrush(QColor(0x79, 0x7a, 0x7b));
        p->drawEllipse(QRectF(opt->rect).center(), 3.2, 3.2);
        p->restore();
      }
      return;
    default:
      break;
  }
  QProxyStyle::drawPrimitive(pe, opt, p, w);
}

void LDarkStyle::drawControl(ControlElement ce, const QStyleOption* opt, QPainter* p,
                             const QWidget* w) const {
  switch (ce) {
    case CE_PushButtonBevel:
      DrawButtonFace(p, opt->rect, FaceOfButton(opt, w), HasFocus(opt));
      return;
    case CE_PushButtonLabel:
      if (const auto* b = qstyleoption_cast<const QStyleOptionButton*>(opt)) {
        // Works on a copy, so the caller's option keeps its palette and state.
        QStyleOptionButton o = *b;
        o.palette.setColor(QPalette::ButtonText, FaceOfButton(opt, w).text);
        // Together with the zero button shift, this keeps the caption still while pressed.
        o.state &= ~State_Sunken;  // no shift of the caption
        QProxyStyle::drawControl(ce, &o, p, w);
        return;
      }
      break;
    case CE_RadioButtonLabel:
      if (const auto* b = qstyleoption_cast<const QStyleOptionButton*>(opt)) {
        QStyleOptionButton o = *b;
        // A chosen radio button shows yellow text; FaceOfButton plays no part here.
        if (o.state & State_On) o.palette.setColor(QPalette::WindowText, rgb(kRadioOnText));
        QProxyStyle::drawControl(ce, &o, p, w);
        return;
      }
      break;
    case CE_ShapedFrame:
      if (const auto* f = qstyleoption_cast<const QStyleOptionFrame*>(opt)) {
        LabelFace face;
        // A label with a face fills its whole widget rect, not only opt->rect, so the border wraps
        // the margins that Framed set.
        if (qobject_cast<const QLabel*>(w) && FaceOfLabel(RoleOf(w), face)) {
          // The whole label: its margins hold the border and the padding.
          FillRounded(p, w->rect(), face.radius, face.back, face.border);
          return;
        }
        // Other styled panels get a rounded dark face; all other shapes go to Fusion.
        if (f->frameShape == QFrame::StyledPanel) {
          FillRounded(p, opt->rect, 3, rgb(0x1b1f25), rgb(0x2c323b));
          return;
        }
      }
      break;
    // The empty part of the bar is painted like the bar itself, bottom line included.
    case CE_MenuBarEmptyArea:
      drawPrimitive(PE_PanelMenuBar, opt, p, w);
      return;
    case CE_MenuBarItem:
      if (const auto* m = qstyleoption_cast<const QStyleOptionMenuItem*>(opt)) {
        // The bar's bottom line stays under its items.
        QRect r = m->rect;
        // Trimming the item by one pixel keeps it from covering the bar's bottom line.
        if (w && r.bottom() >= w->rect().bottom()) r.setBottom(w->rect().bottom() - 1);
        // A disabled item is never highlighted.
        const bool selected = (m->state & State_Selected) && (m->state & State_Enabled);
        p->fillRect(r, selected ? rgb(kSelection) : rgb(kMenuBarBack));
        const int flags = Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextDontClip | Qt::TextSingleLine;
        drawItemText(p, r, flags, m->palette, m->state & State_Enabled, m->text, QPalette::ButtonText);
        return;
      }
      break;
    case CE_ProgressBarGroove:
      FillRounded(p, opt->rect, 3, rgb(kEditBack), rgb(kEditBorder));
      return;
    case CE_ProgressBarContents:
      if (const auto* b = qstyleoption_cast<const QStyleOptionProgressBar*>(opt)) {
        // The 64-bit arithmetic avoids overflow when maximum and minimum are far apart, for
        // example INT_MIN to INT_MAX.
        const qint64 span = qint64(b->maximum) - b->minimum;
        // An empty or reversed range draws no bar at all.
        if (span <= 0) return;
        const qint64 done = std::clamp<qint64>(qint64(b->progress) - b->minimum, 0, span);
        QRect r = b->rect.adjusted(2, 2, -2, -2);
        // The fill's width is the inner width scaled by progress. For example, an inner width of
        // 96 with progress 50 in 0..200 gives 96 * 50 / 200 = 24.
        r.setWidth(int(r.width() * done / span));
        if (r.width() > 0) FillRounded(p, r, 2, b->palette.highlight(), QColor());
        return;
      }
      break;
    default:
      break;
  }
  QProxyStyle::drawControl(ce, opt, p, w);
}

void LDarkStyle::drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                                    const QWidget* w) const {
  switch (cc) {
    case CC_GroupBox:
      if (const auto* g = qstyleoption_cast<const QStyleOptionGroupBox*>(opt)) {
        // The frame's colours come from the widget's role, through FaceOfGroup.
        const GroupFace face = FaceOfGroup(RoleOf(w));
        if (g->subControls & SC_GroupBoxFrame)
          FillRounded(p, subControlRect(cc, opt, SC_GroupBoxFrame, w), 4, face.back, face.border);
        // The title is drawn on top of the frame's fill, inside the frame, not on a gap cut into
        // the border.
        if (!g->text.isEmpty() && (g->subControls & SC_GroupBoxLabel)) {
          const QRect title = subControlRect(cc, opt, SC_GroupBoxLabel, w);
          drawItemText(p, title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, g->palette,
                       g->state & State_Enabled, g->text, QPalette::WindowText);
        }
        if (g->subControls & SC_GroupBoxCheckBox) {
          QStyleOptionButton box;
          // Copies only the shared QStyleOption part (state, palette, direction) into the check
          // box option; its rect is set next.
          box.QStyleOption::operator=(*g);
          box.rect = subControlRect(cc, opt, SC_GroupBoxCheckBox, w);
          drawPrimitive(PE_IndicatorCheckBox, &box, p, w);
        }
        return;
      }
      break;
    case CC_Slider:
      // Only vertical sliders are drawn here; horizontal ones go to Fusion.
      if (IsVerticalSlider(opt)) {
        const auto* s = qstyleoption_cast<const QStyleOptionSlider*>(opt);
        const QRect groove = SliderGroove(s);
        const QRect handle = SliderHandle(s);
        // The whole slider is filled first, so the area outside the groove gets kSliderBack.
        p->fillRect(s->rect, rgb(kSliderBack));
        // Above the handle the groove is empty; below it, filled.
        const QRect above(groove.left(), groove.top(), groove.width(), handle.top() - groove.top());
        const QRect below(groove.left(), handle.bottom() + 1, groove.width(),
                          groove.bottom() - handle.bottom());
        p->fillRect(above, rgb(kEditBack));
        // The filled part of the groove is only drawn when the handle is not at the bottom; a
        // disabled slider's fill matches the background.
        if (below.height() > 0)
          FillRounded(p, below, 3, (s->state & State_Enabled) ? rgb(kSliderFill) : rgb(kSliderBack),
                      QColor());
        // The gradient runs across the handle from left to right.
        QLinearGradient g(handle.left() + 1, 0, handle.right(), 0);
        g.setColorAt(0, rgb(0xc8ced8));
        g.setColorAt(1, rgb(0x7d8694));
        FillRounded(p, handle, 3, g, rgb(kDeepBorder));
        // The ring surrounds the whole slider, not just its handle.
        if (HasFocus(opt)) DrawFocusRing(p, s->rect, 3);
        return;
      }
      // A horizontal slider is drawn by Fusion, and the ring goes on top when it has focus.
      if (HasFocus(opt)) {
        QProxyStyle::drawComplexControl(cc, opt, p, w);
        DrawFocusRing(p, opt->rect, 3);
        return;
      }
      break;
    case CC_ComboBox:
      if (const auto* c = qstyleoption_cast<const QStyleOptionComboBox*>(opt)) {
        // The face comes from the palette's button colour, which the QComboBox class palette sets
        // to kComboBack.
        FillRounded(p, c->rect, 3, c->palette.button(), rgb(kComboBorder));
        // The ring's colour is picked against the combo's own face.
        if (HasFocus(opt)) DrawFocusRing(p, c->rect, 3, c->palette.button().color());
        if (c->subControls & SC_ComboBoxArrow) {
          const QRect a = subControlRect(cc, opt, SC_ComboBoxArrow, w);
          p->save();
          // The arrow box gets a bevel: light top and left edges, then darker lines inside the
          // bottom and right, then the darkest outer bottom and right edges.
          p->setPen(rgb(0x2c313b));
          p->drawLine(a.topLeft(), a.topRight());
          p->drawLine(a.topLeft(), a.bottomLeft());
          p->setPen(rgb(0x191d22));
          p->drawLine(a.bottomLeft() + QPoint(1, -1), a.bottomRight() + QPoint(-1, -1));
          p->drawLine(a.topRight() + QPoint(-1, 1), a.bottomRight() + QPoint(-1, -1));
          p->setPen(rgb(0x0d0e11));
          p->drawLine(a.bottomLeft(), a.bottomRight());
          p->drawLine(a.topRight(), a.bottomRight());
          p->setRenderHint(QPainter::Antialiasing, true);
          p->setPen(Qt::NoPen);
          p->setBrush((c->state & State_Enabled) ? rgb(0x9da2a8) : rgb(kDisabledText));
          const QPointF m = QRectF(a).center();
          // The triangle points down, centred on the arrow box: 6 pixels wide, from 2.5 above the
          // centre to 1 below it.
          p->drawPolygon(QPolygonF({m + QPointF(-3, -2.5), m + QPointF(3, -2.5), m + QPointF(0, 1)}));
          p->restore();
        }
        return;
      }
      break;
    case CC_ToolButton:
      if (const auto* t = qstyleoption_cast<const QStyleOptionToolButton*>(opt)) {
        // The face is worked out once here and used for both the background and the text colour.
        const ButtonFace face = FaceOfButton(opt, w);
        DrawButtonFace(p, t->rect, face, HasFocus(opt));
        QPalette pal = t->palette;
        pal.setColor(QPalette::ButtonText, face.text);
        // Tool buttons with an icon go through CE_ToolButtonLabel, so Qt lays out the icon and any
        // text.
        if (!t->icon.isNull() && t->toolButtonStyle != Qt::ToolButtonTextOnly) {
          // A button with a picture (the file dialogs' tool bar): the
          // picture, with its text where the button's style asks for one.
          QStyleOptionToolButton label = *t;
          label.palette = pal;
          // The label is inset by the frame width, which is 1 through pixelMetric.
          const int fw = pixelMetric(PM_DefaultFrameWidth, opt, w);
          label.rect = t->rect.adjusted(fw, fw, -fw, -fw);
          drawControl(CE_ToolButtonLabel, &label, p, w);
          return;
        }
        // A text-only or icon-less tool button only gets its centred text.
        drawItemText(p, t->rect, Qt::AlignCenter | Qt::TextShowMnemonic, pal,
                     t->state & State_Enabled, t->text, QPalette::ButtonText);
        return;
      }
      break;
    case CC_ScrollBar:
      // The background fill is a base coat; falling through lets Fusion draw the bar's parts over
      // it.
      p->fillRect(opt->rect, rgb(0x1d2127));
      break;
    default:
      break;
  }
  QProxyStyle::drawComplexControl(cc, opt, p, w);
}

QRect LDarkStyle::subControlRect(ComplexControl cc, const QStyleOptionComplex* opt, SubControl sc,
                                 const QWidget* w) const {
  switch (cc) {
    case CC_GroupBox:
      if (const auto* g = qstyleoption_cast<const QStyleOptionGroupBox*>(opt)) {
        switch (sc) {
          // The frame covers the whole group box; the title is drawn inside it.
          case SC_GroupBoxFrame:
            return g->rect;
          case SC_GroupBoxLabel:
            // Without text there is no title box.
            return g->text.isEmpty() ? QRect() : GroupTitle(g);
          case SC_GroupBoxContents: {
            // Below the title, inside the border.
            const int top = g->text.isEmpty() ? 1 : GroupTitle(g).bottom() + 2 - g->rect.top();
            // The contents start 2 pixels below the title, measured from the box's top. For
            // example, a 14-pixel text at y 1 gives a title ending at 16, so the contents begin at
            // 18.
            return g->rect.adjusted(1, top, -1, -1);
          }
          default:
            break;
        }
      }
      break;
    case CC_Slider:
      if (IsVerticalSlider(opt)) {
        const auto* s = qstyleoption_cast<const QStyleOptionSlider*>(opt);
        // Painting and hit testing use these same rects.
        if (sc == SC_SliderGroove) return SliderGroove(s);
        if (sc == SC_SliderHandle) return SliderHandle(s);
      }
      break;
    case CC_ComboBox:
      if (sc == SC_ComboBoxArrow) {
        const QRect r = opt->rect;
        // The arrow box is 15 pixels wide against the right edge, 2 pixels below the top and one
        // above the bottom.
        return {r.right() - 15, r.top() + 2, 15, std::max(0, r.height() - 3)};
      }
      if (sc == SC_ComboBoxEditField) {
        const QRect r = opt->rect;
        // The edit field keeps 18 pixels on the right, clear of the 15-pixel arrow box.
        return r.adjusted(2, 1, -18, -1);
      }
      break;
    default:
      break;
  }
  return QProxyStyle::subControlRect(cc, opt, sc, w);
}

QStyle::SubControl LDarkStyle::hitTestComplexControl(ComplexControl cc, const QStyleOptionComplex* opt,
                                                     const QPoint& pt, const QWidget* w) const {
  // Only vertical sliders use the rects above for hit testing; everything else goes to Fusion.
  if (cc == CC_Slider && IsVerticalSlider(opt)) {
    const auto* s = qstyleoption_cast<const QStyleOptionSlider*>(opt);
    // The handle is tested first, so a press on it is never taken for the groove.
    if (SliderHandle(s).contains(pt)) return SC_SliderHandle;
    // A press anywhere else inside the slider counts as the groove, so Qt pages toward it.
    if (SliderGroove(s).contains(pt) || s->rect.contains(pt)) return SC_SliderGroove;
    // Points outside the slider hit nothing.
    return SC_None;
  }
  return QProxyStyle::hitTestComplexControl(cc, opt, pt, w);
}

QRect LDarkStyle::subElementRect(SubElement se, const QStyleOption* opt, const QWidget* w) const {
  switch (se) {
    case SE_PushButtonContents:
      // Inside the border and a padding of two pixels at the sides.
      return opt->rect.adjusted(3, 1, -3, -1);
    case SE_PushButtonFocusRect:
      // This focus rect is inset three pixels on every side.
      return opt->rect.adjusted(3, 3, -3, -3);
    case SE_LineEditContents:
      // Inside the border; the edit keeps its own two pixels from it. The
      // narrow value edits under the sliders need that room for their
      // longest read-outs.
      if (const auto* f = qstyleoption_cast<const QStyleOptionFrame*>(opt))
        return f->lineWidth > 0 ? opt->rect.adjusted(1, 1, -1, -1) : opt->rect;
      // An option that is not a frame option goes to Fusion.
      break;
    default:
      break;
  }
  // All other elements use Fusion's rects.
  return QProxyStyle::subElementRect(se, opt, w);
}
