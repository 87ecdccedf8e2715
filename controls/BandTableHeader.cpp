/*
 * Paints each blank-separated word of the label's text over its column of the linked table, with
 * HeaderWordStart choosing the centred start. A missing table, or a word count other than
 * ColumnCount, falls back to the plain label paint.
 */
#include "controls/BandTableHeader.h"

#include <QPainter>
#include <QStyle>

#include "controls/HeaderPlace.h"
#include "controls/MyPEQTable.h"

TBandTableHeader::TBandTableHeader(QWidget* parent) : QLabel(parent) {}

void TBandTableHeader::SetTable(const TMyPEQTable* table) {
    FTable = table;
    // Repaints now so the words follow the new table's columns.
    update();
}

void TBandTableHeader::paintEvent(QPaintEvent* e) {
    const QStringList words = text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!FTable || words.size() != TMyPEQTable::ColumnCount) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter p(this);
    const QFontMetrics fm(font());
    const Qt::Alignment vertical = alignment() & Qt::AlignVertical_Mask;
    for (int k = 0; k < TMyPEQTable::ColumnCount; ++k) {
        const QRect column = FTable->ColumnPlace(k);
        // Goes through global coordinates, so table and label need not share a parent.
        const int left = mapFromGlobal(FTable->mapToGlobal(column.topLeft())).x();
        const int length = fm.horizontalAdvance(words[k]);
        // Spans the label's full height so the label's vertical alignment still applies.
        const QRect place(HeaderWordStart(left, column.width(), length, width()), 0, length, height());
        style()->drawItemText(&p, place, Qt::AlignLeft | vertical, palette(), isEnabled(), words[k],
                              foregroundRole());
    }
}
