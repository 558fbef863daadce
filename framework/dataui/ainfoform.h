#pragma once
// HTML information window of the dialog service: the text with its pictures
// and links, "OK" and an optional "Anuluj".
#include <QDialog>

class QAbstractButton;
class QLabel;

class TLN_D_AINFO : public QDialog {
    Q_OBJECT
public:
    explicit TLN_D_AINFO(QWidget* parent = nullptr);

    // Sets the text ("imgx0".."imgx9" become pictures 0..9), sizes and centres the window.
    void Build(const QString& info, const QString& caption, bool useAnuluj);

    // "OK", "ANULUJ", a clicked link's anchor in upper case, "" when closed otherwise.
    QString result;

private:
    QLabel* label_;
    QAbstractButton* ok_;
    QAbstractButton* cancel_;
};
