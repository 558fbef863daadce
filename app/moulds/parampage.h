#pragma once
// A read-only page of a register's parameter tab: one row per caption, the
// caption (escaped) in a first column 260 wide, the value in the second,
// which takes the rest; no headers, rows 20 high.
#include <QString>
#include <QStringList>

class QWidget;
class THtmlGrid;

THtmlGrid* NewParamPage(QWidget* parent, const QString& objectName, const QStringList& captions);
