#pragma once
// Read-only text window of the dialog service.
#include <QDialog>
#include <QStringList>

class TLN_D_StringListView : public QDialog {
    Q_OBJECT
public:
    TLN_D_StringListView(const QString& caption, const QStringList& lines, QWidget* parent = nullptr);
};
