#pragma once
// The bottom row of an edit dialog: a stretch, then "OK" (XiButton1, the
// default button) and "Anuluj" (XiButton2, the cancel button), 110 by 30
// pixels each in the silver scheme. Widgets inserted at the row's start go
// left of the stretch.
class QHBoxLayout;
class QWidget;
class TXiButton;

struct TOkCancelRow {
    QHBoxLayout* row;
    TXiButton* ok;
    TXiButton* cancel;
};

TOkCancelRow OkCancelRow(QWidget* owner);
