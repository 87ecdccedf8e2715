/*
 * Shows the preset store or recall list as a two-column table built from a PresetRows model, and
 * hands the row the user picks to a separate name dialog. The constructor fills the table with
 * English start texts, and FormShow replaces them with language texts once a LangTextFn is set. A
 * click, or Enter caught by the event filter, leads to vledPresetNameSelectCell, which loads the
 * name dialog and shows it modally. SetPresetName changes the model first and redraws only that
 * row. Cancel, Esc and the close box all end the dialog as Rejected.
 */
#include "mainwindow/PresetList.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "mainwindow/FRecallPreset.h"
#include "mainwindow/FStoreName.h"
#include "mainwindow/FStorePreset.h"
#include "mainwindow/FormShow.h"
#include "platform/AnsiCodec.h"
#include "platform/Fonts.h"

namespace {
// Turns a model string's 8-bit bytes into display text with the app's code page. Embedded NULs are
// kept because the explicit size is passed.
QString text8(const std::string& bytes) {
  return platform::fromAnsi(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}
}  // namespace

TfmPresetList::TfmPresetList(PresetRows::Kind kind, QWidget* parent)
    : ShownCentred(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint),
      rows_(kind) {
  // The kind sets the object name and the English title. FormShow later swaps the title for
  // "SID_SAVE_PRESET" or "SID_RECALL_PRESET" when a language table is set.
  const bool store = kind == PresetRows::Kind::Store;
  setObjectName(store ? "fmStorePreset" : "fmRecallPreset");
  setWindowTitle(store ? "Store Preset" : "Recall Preset");
  lPresetSelect = new QLabel(windowTitle(), this);
  lPresetSelect->setObjectName("lPresetSelect");

  // The row count comes from the model: 20 rows for the store list and 21 for the recall list.
  vledPresetName = new QTableWidget(rows_.Count(), 2, this);
  vledPresetName->setObjectName("vledPresetName");
  vledPresetName->setHorizontalHeaderLabels({"Number", "Name"});
  vledPresetName->verticalHeader()->hide();
  vledPresetName->setEditTriggers(QAbstractItemView::NoEditTriggers);
  vledPresetName->setSelectionBehavior(QAbstractItemView::SelectRows);
  vledPresetName->setSelectionMode(QAbstractItemView::SingleSelection);
  // The arrow keys move between the rows; Tab goes on to the buttons.
  vledPresetName->setTabKeyNavigation(false);
  vledPresetName->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  vledPresetName->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QFont mono = platform::MonoFont();
  mono.setPixelSize(platform::kAppFontPixels);
  vledPresetName->setFont(mono);
  vledPresetName->horizontalHeader()->setStretchLastSection(true);
  // Key presses on the table reach eventFilter before the table handles them. This is how Enter
  // chooses a row.
  vledPresetName->installEventFilter(this);
  for (int row = 0; row < rows_.Count(); ++row) ShowRow(row);
  // The rows must be filled before this call so the number column is sized to the 8-character keys
  // it actually shows.
  vledPresetName->resizeColumnToContents(0);
  vledPresetName->setMinimumSize(300, 320);

  bnCancel = new QPushButton("Cancel", this);
  bnCancel->setObjectName("bnCancel");
  // Enter on the list chooses a row; it must not reach a default button.
  bnCancel->setAutoDefault(false);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(bnCancel);
  auto* box = new QVBoxLayout(this);
  box->addWidget(lPresetSelect);
  box->addWidget(vledPresetName, 1);
  box->addLayout(buttons);

  connect(vledPresetName, &QTableWidget::cellClicked, this,
          [this](int row, int) { vledPresetNameSelectCell(row); });
  connect(bnCancel, &QPushButton::clicked, this, &TfmPresetList::bnCancelClick);
}

void TfmPresetList::ShowRow(int row) {
  if (!rows_.IsRow(row)) return;
  const QString texts[2] = {text8(rows_.Key(row)), text8(rows_.Value(row))};
  for (int col = 0; col < 2; ++col) {
    QTableWidgetItem* item = vledPresetName->item(row, col);
    // Items are created the first time a row is shown, and later calls only replace their text.
    // The flags leave out ItemIsEditable, so the cells never open an editor.
    if (!item) {
      item = new QTableWidgetItem;
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      vledPresetName->setItem(row, col, item);
    }
    item->setText(texts[col]);
  }
}

void TfmPresetList::SetPresetName(int row, std::span<const std::uint8_t> name) {
  if (rows_.SetName(row, name)) ShowRow(row);
}

void TfmPresetList::SetPresetName(int row, const QByteArray& name) {
  // The byte array's storage is viewed as unsigned bytes without copying. This is fine because the
  // span is used only during the call.
  SetPresetName(row, std::span(reinterpret_cast<const std::uint8_t*>(name.constData()),
                               static_cast<std::size_t>(name.size())));
}

void TfmPresetList::FormShow() {
  // With no language table, the English start texts set in the constructor stay.
  if (!langText_) return;
  const bool store = rows_.kind() == PresetRows::Kind::Store;
  const QString title = langText_(store ? "SID_SAVE_PRESET" : "SID_RECALL_PRESET");
  setWindowTitle(title);
  lPresetSelect->setText(title);
  bnCancel->setText(langText_("SID_CANCEL"));
  vledPresetName->setHorizontalHeaderLabels({langText_("SID_PST_NUM"), langText_("SID_PST_NAME")});
}

void TfmPresetList::vledPresetNameSelectCell(int row) {
  // Nothing happens without a name dialog, or for row -1, which currentRow gives when no row is
  // current.
  if (!nameDialog_ || !rows_.IsRow(row)) return;
  const auto name = rows_.NameOf(row);
  nameDialog_->SetName(name);
  nameDialog_->SetPresetIndex(row);
  // The name dialog takes a store mode of 1 for the store list and 0 for the recall list.
  nameDialog_->SetStoreMode(rows_.kind() == PresetRows::Kind::Store ? 1 : 0);
  // The title reads like "U07 : ", taken from the row's preset label.
  nameDialog_->lTitle->setText(text8(rows_.Label(row)) + " : ");
  forms::ShowModal(nameDialog_);
}

void TfmPresetList::bnCancelClick() {
  vledPresetName->setFocus();
  // Calling done rather than reject is what lets the reject override call this method without
  // calling itself again.
  done(QDialog::Rejected);
}

void TfmPresetList::reject() { bnCancelClick(); }

bool TfmPresetList::eventFilter(QObject* watched, QEvent* e) {
  if (watched == vledPresetName && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Returning true consumes the key, so Enter never goes on to the dialog as a default-button
      // press.
      vledPresetNameSelectCell(vledPresetName->currentRow());
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

TfmStorePreset::TfmStorePreset(QWidget* parent) : TfmPresetList(PresetRows::Kind::Store, parent) {}

TfmRecallPreset::TfmRecallPreset(QWidget* parent) : TfmPresetList(PresetRows::Kind::Recall, parent) {}
