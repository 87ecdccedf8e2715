#pragma once

// The line over a band table that names its columns: a label whose text
// (the language's header line) holds one word per column of the table, from
// the left, the words set apart by blanks. Each word is drawn centred over
// its column of the table's rows, wherever the table lies beside the label
// and however wide the label's font draws a blank. A text with another
// number of words, or a label without its table, is drawn as any label.
// Main thread only.

#include <QLabel>
#include <QPointer>

class TMyPEQTable;

class TBandTableHeader : public QLabel {
    Q_OBJECT
public:
    explicit TBandTableHeader(QWidget* parent = nullptr);
    void SetTable(const TMyPEQTable* table);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QPointer<const TMyPEQTable> FTable;
};
