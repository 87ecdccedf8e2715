#pragma once
// The editor's dark look as a style: every window of the program (the main
// window, its dialogs and message boxes) is drawn by it. It draws the few
// controls whose face differs from the Fusion style's (buttons, sliders,
// group boxes, panels, edits, lists to pick from, menus, progress bars) and
// gives the labels, buttons and groups that carry a "role" property their
// colours and fonts:
//   labels:  heading, caption, scale, lcd, mips, badge, readout, delayline
//   buttons: page, link, mute, band
//   groups:  page, flat, overlay, strip
// A button with a "BypassColor" property (0x00BBGGRR, a band table's bypass
// button) has a flat face of that colour and a black or white caption.
// Colours come from the palette (LDarkStyle::Palette) where a control has
// one colour; a widget's own palette still wins over it.
// Every control that holds the keyboard focus carries a focus mark: a ring
// on its face (buttons, lists to pick from, edits, sliders) or round its
// caption (radio and check buttons); the controls that draw themselves ask
// for it through PE_FrameFocusRect.
#include <QProxyStyle>

class LDarkStyle : public QProxyStyle {
  Q_OBJECT
 public:
  LDarkStyle();

  // The application's palette, with the colours of single classes (labels,
  // edits, lists to pick from, radio buttons, menus) applied separately.
  static QPalette Palette();
  // Installs the style, the palettes and the font for the whole
  // application, once; later calls change nothing.
  static void Install();

  QPalette standardPalette() const override;
  void polish(QWidget* w) override;
  using QProxyStyle::polish;
  int pixelMetric(PixelMetric m, const QStyleOption* opt, const QWidget* w) const override;
  void drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p,
                     const QWidget* w) const override;
  void drawControl(ControlElement ce, const QStyleOption* opt, QPainter* p,
                   const QWidget* w) const override;
  void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                          const QWidget* w) const override;
  QRect subControlRect(ComplexControl cc, const QStyleOptionComplex* opt, SubControl sc,
                       const QWidget* w) const override;
  QRect subElementRect(SubElement se, const QStyleOption* opt, const QWidget* w) const override;
  SubControl hitTestComplexControl(ComplexControl cc, const QStyleOptionComplex* opt,
                                   const QPoint& pt, const QWidget* w) const override;
};
