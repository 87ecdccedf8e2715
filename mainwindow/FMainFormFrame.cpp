// The main window's frame: menu, page strip, page area, preset strip, timers.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QTimer>

#include "mainwindow/FMain.h"
#include "mainwindow/FMainForm.h"
#include "platform/Timings.h"

using namespace mainform;

namespace {

// Design places (client coordinates at 1125 x 727).
constexpr QRect kFunction(2, 2, 1115, 40);
constexpr QRect kMain(2, 44, 1112, 629);
// The preset strip's place overlaps the page area, which ends at 44 + 629 = 673, so BuildFrame
// raises the strip last to keep it above the pages.
constexpr QRect kPreset(10, 626, 1092, 44);
// Every page's upper and lower group take these same two places inside the page area; pages differ
// only in which pair is visible, and the lower place starts 8 pixels below the upper one's end at
// 284.
constexpr QRect kUpper(0, 0, 1112, 284);
constexpr QRect kLower(20, 292, 1072, 286);

// One page of the window: key names its strip button (rzbMenu + key) and its two groups (rzgFft +
// key above, rzgParam + key below).
struct PageDef {
  const char* key;  // suffix of rzbMenu / rzgFft / rzgParam
  int page;         // PageIndex = the button's Tag
  const char* caption;
  // Comp and Gate both take slot 1, so their buttons share one place; BuildFrame hides the Gate
  // button, page 12.
  int slot;  // place in the strip, left to right
};

// Each page number from 0 to 13 appears once: 0 and 1 are the inputs, 2 to 7 the outputs, and
// BuildFrame's switch picks the builder by it. The array order is the order the pages are built
// in.
constexpr PageDef kPages[] = {
    {"Gain", 10, "Gain", 0},   {"Comp", 8, "Comp", 1},    {"Gate", 12, "Gate", 1},
    {"Limit", 13, "Limit", 2}, {"Delay", 9, "Delay", 3},  {"Matrix", 11, "Matrix", 4},
    {"InA", 0, "InA", 5},      {"InB", 1, "InB", 6},      {"Out1", 2, "Out1", 7},
    {"Out2", 3, "Out2", 8},    {"Out3", 4, "Out3", 9},    {"Out4", 5, "Out4", 10},
    {"Out5", 6, "Out5", 11},   {"Out6", 7, "Out6", 12},
};

}  // namespace

void TfmMain::BuildMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName("MainMenu");
  // Makes an action owned by the window, named and tagged; with no menu it joins nothing, and the
  // caller adds it to the bar itself.
  auto item = [this](QMenu* menu, const char* name, const QString& text, int tag = 0) {
    auto* a = new QAction(text, this);
    a->setObjectName(name);
    a->setProperty("Tag", tag);
    if (menu) menu->addAction(a);
    return a;
  };
  // Makes a drop-down menu and puts its menu action on the bar; the name and Tag go on that
  // action, not on the QMenu.
  auto sub = [&](const char* name, const QString& text) {
    auto* m = new QMenu(text, this);
    QAction* a = m->menuAction();
    a->setObjectName(name);
    a->setProperty("Tag", 0);
    bar->addAction(a);
    return m;
  };
  // A separator kept but hidden, placed before items that are themselves hidden, so the menu shows
  // no stray divider.
  auto hiddenSeparator = [](QMenu* m) { m->addSeparator()->setVisible(false); };

  QMenu* file = sub("File", "File");
  item(file, "Open", "Open");
  item(file, "Save", "Save");
  file->addSeparator();
  item(file, "Upload", "Upload");
  item(file, "Download", "Download");
  hiddenSeparator(file);
  item(file, "FactoryDefault", "Factory Default")->setVisible(false);
  file->addSeparator();
  item(file, "Exit", "Exit");

  bar->addAction(item(nullptr, "Link", "Link"));
  bar->addAction(item(nullptr, "Copy", "Copy"));
  QMenu* lock = sub("Lock", "Lock");
  item(lock, "Unit", "Unit");
  item(lock, "InFir", "Input FIR");
  // Lock Mode and Setting ID stay on the bar as named actions but are hidden.
  QAction* lockMode = item(nullptr, "LockMode", "Lock Mode");
  bar->addAction(lockMode);
  lockMode->setVisible(false);
  QAction* settingId = item(nullptr, "SettingID", "Setting ID");
  bar->addAction(settingId);
  settingId->setVisible(false);
  bar->addAction(item(nullptr, "NetworkSetup", "Setting ID/IP"));
  QMenu* in = sub("InSelect", "In Select");
  item(in, "InAnalog", "Analog")->setCheckable(true);
  item(in, "InDigital", "AES/EBU")->setCheckable(true);
  QMenu* out = sub("OutSelect", "Out Select");
  item(out, "OutAnalog", "Analog")->setCheckable(true);
  item(out, "OutDigital", "AES/EBU")->setCheckable(true);
  bar->addAction(item(nullptr, "TestTone", "Test Tone"));
  bar->addAction(item(nullptr, "ChNameList", "Channel Name"));
  bar->addAction(item(nullptr, "SourceSelect", "Source Select"));
  bar->addAction(item(nullptr, "LimitCalculate", "Limiter Calculate"));
  // The whole language menu is hidden; its three items are still built and checkable.
  QMenu* lang = sub("LanguageSel", QString::fromUtf8("\u8bed\u8a00"));
  lang->menuAction()->setVisible(false);
  // Each tuple is a name, a caption and a tag; the tag is also the argument LanguageMenuClick
  // receives. English, tag 2, starts checked.
  for (auto [name, text, tag] :
       {std::tuple{"ChineseSimplified", QString::fromUtf8("\u4e2d\u6587"), 0},
        std::tuple{"ChineseTraditional", QStringLiteral("Troditional Chinese"), 1},
        std::tuple{"English", QStringLiteral("English"), 2}}) {
    QAction* a = item(lang, name, text, tag);
    a->setCheckable(true);
    a->setChecked(tag == 2);
    // Tag 1 is hidden and is the only item left unconnected, so only triggering tag 0 or tag 2
    // calls LanguageMenuClick.
    if (tag == 1) a->setVisible(false);
    if (tag != 1)
      connect(a, &QAction::triggered, this, [this, tag] { LanguageMenuClick(tag); });
  }
  QMenu* help = sub("Help", "Help");
  item(help, "Rs232Code", "RS232 Code Table");
  hiddenSeparator(help);
  item(help, "MemoShow", "Memo Show")->setVisible(false);
  item(help, "HidData", "HidData")->setVisible(false);
  item(help, "LockSetup", "Lock")->setVisible(false);
  QAction* block = item(nullptr, "BlockDiagram", "Diagram");
  bar->addAction(block);
  block->setVisible(false);
  QMenu* conn = sub("Connect", "Connect");
  conn->menuAction()->setVisible(false);
  item(conn, "Connected", "Connect");
  hiddenSeparator(conn);
  item(conn, "ConnectHelp", "Connect Help");
  bar->addAction(item(nullptr, "About", "About"));
}

// Creates the window's timers as named children with their intervals in milliseconds; none is
// started or connected here.
void TfmMain::BuildTimers() {
  struct T {
    const char* name;
    int ms;
  };
  // Two intervals come from the platform's timing settings; the rest are fixed, from 1 ms up to
  // 1000 ms for tmLockPrompt.
  const T timers[] = {
      {"tmStartConnect", platform::timings().startConnectMs},
      {"tmComScan", 1}, {"tmDisconnect", 300}, {"tmDownloadEnd", 1}, {"tmEqCurve", 1},
      {"tmMouseEqCurve", 1}, {"tmHpLpCurve", 1}, {"tmInLevelDet", platform::timings().levelPollMs},
      {"tmMipsFlash", 300}, {"tmCompDisp", 1}, {"tmLimitDisp", 1}, {"tmLinkBroken", 300},
      {"tmLockPrompt", 1000}, {"tmPresetLoadCount", 10}, {"tmSlider", 100}, {"tmUpload", 300},
      {"tmProcessShow", 100},
      {"tmCompEqCurve", 1},
  };
  for (const T& t : timers) {
    auto* tm = new QTimer(this);
    tm->setObjectName(t.name);
    tm->setProperty("Tag", 0);
    tm->setInterval(t.ms);
  }
}

// The client widget keeps its own size because widgetResizable is off, so the design places below
// stay as given and the scroll area scrolls when the window is smaller than the client.
void TfmMain::BuildFrame() {
  FScroll = new QScrollArea(this);
  FScroll->setObjectName("ScrollBox");
  FScroll->setWidgetResizable(false);
  FScroll->setFrameShape(QFrame::NoFrame);
  FClient = new QWidget;
  FClient->setObjectName("fmMainClient");
  FScroll->setWidget(FClient);
  setCentralWidget(FScroll);

  // Page strip.
  QGroupBox* function = group(FClient, "rzgFunction", 0, kFunction);
  // One button per page, its Tag the page number and its x 8 + slot * 76: slot 12 lands at 920.
  // The Gain button starts pressed, and only the channel pages, 0 to 7, get their caption as a
  // tooltip.
  for (const PageDef& p : kPages) {
    auto* b = bmp(function, QStringLiteral("rzbMenu") + p.key, p.page, p.caption,
                  QRect(8 + p.slot * 76, 5, 72, 30), 1, false);
    b->setProperty("role", "page");
    if (p.page == 12) b->setVisible(false);
    if (p.page == 10) b->setDown(true);
    if (p.page <= 7) b->setToolTip(p.caption);
  }
  auto* link = bmp(function, "rzbMenuLink", 0, "OffLine", QRect(1040, 5, 70, 30));
  link->setProperty("role", "link");
  auto* status = label(function, "lbStatus", 0, QString(), QRect(1000, 5, 36, 30));
  status->setVisible(false);

  // Page area.
  QGroupBox* main = group(FClient, "rzgMain", 0, kMain);
  main->setProperty("role", "flat");
  // The skin images are created before the pages, so the page groups created later stack above
  // them.
  image(main, "imLeftUpBase", 0, QRect(0, 0, 1082, 256), platform::ImageBox::Skin);
  image(main, "imRightUpBase", 0, QRect(1077, 0, 35, 256), platform::ImageBox::Skin);
  image(main, "imLeftDownBase", 0, QRect(0, 256, 1082, 373), platform::ImageBox::Skin);
  image(main, "imRightDownBase", 0, QRect(1077, 256, 35, 373), platform::ImageBox::Skin);

  // Every page gets both groups, hidden at first; the compressor (8) and the limiter (13) share
  // BuildDynamicsPage, told apart by its flag.
  for (const PageDef& p : kPages) {
    QGroupBox* upper = group(main, QStringLiteral("rzgFft") + p.key, 0, kUpper);
    QGroupBox* lower = group(main, QStringLiteral("rzgParam") + p.key, 0, kLower);
    upper->setProperty("role", "page");
    lower->setProperty("role", "page");
    upper->setVisible(false);
    lower->setVisible(false);
    switch (p.page) {
      case 0:
      case 1: BuildInputPage(p.page, upper, lower); break;
      case 2: case 3: case 4: case 5: case 6: case 7:
        BuildOutputPage(p.page, upper, lower);
        break;
      case 8: BuildDynamicsPage(false, upper, lower); break;
      case 13: BuildDynamicsPage(true, upper, lower); break;
      case 12: BuildGatePage(upper, lower); break;
      case 9: BuildDelayPage(upper, lower); break;
      case 10: BuildGainPage(upper, lower); break;
      case 11: BuildMatrixPage(upper, lower); break;
    }
  }
  auto* inSel = label(main, "lbInSelDigital", 0, "AES/EBU", QRect(45, 144, 64, 18), Qt::AlignCenter);
  auto* outSel = label(main, "lbOutSelDigital", 0, "AES/EBU", QRect(975, 58, 64, 18), Qt::AlignCenter);
  // The AES/EBU badges start hidden and are raised over the page groups created before them.
  for (QLabel* l : {inSel, outSel}) {
    l->setProperty("role", "badge");
    l->setVisible(false);
    l->raise();
  }

  // Preset strip (always visible).
  QGroupBox* preset = group(FClient, "rzgPreset", 0, kPreset);
  preset->setProperty("role", "strip");
  label(preset, "lPreset", 0, "Preset", QRect(10, 11, 52, 22));
  label(preset, "lbPstNum", 0, "F00", QRect(64, 11, 44, 22), Qt::AlignCenter)->setProperty("role", "lcd");
  label(preset, "lAddress", 0, "Address", QRect(116, 11, 60, 22));
  label(preset, "lbPstName", 0, QString(), QRect(178, 11, 150, 22))->setProperty("role", "lcd");
  button(preset, "bStore", 0, "Store", QRect(338, 9, 76, 26));
  button(preset, "bRecall", 0, "Recall", QRect(420, 9, 76, 26));
  label(preset, "lbConInterface", 0, QString(), QRect(510, 11, 90, 22));
  label(preset, "lbShowIp", 0, "Disconnected", QRect(604, 11, 190, 22));
  label(preset, "lbShowIdNumber", 0, "ID : 1", QRect(800, 11, 80, 22));
  label(preset, "lbDspMips", 0, "DSP:0.0%", QRect(960, 9, 124, 26), Qt::AlignCenter)
      ->setProperty("role", "mips");
  // Raised last so the strip lies above the bottom of the page area it overlaps.
  preset->raise();
}
