#pragma once
// The update-script runner: the script in the upper memo, the log of its run
// in the lower one. "Wykonaj" runs it once (and disables itself).
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
namespace tdb { class Query; }

class TLN_DBTools_Updater : public QDialog {
    Q_OBJECT
public:
    explicit TLN_DBTools_Updater(QWidget* parent = nullptr);

    tdb::Query* query = nullptr;   // the caller's; the script runs on its database
    bool ran = false;              // "Wykonaj" has run the script
    bool succeeded = false;        // and no command failed

    void Wykonaj();

    QLabel* LabelCaption = nullptr;
    QPlainTextEdit* MemoScript = nullptr;
    QPlainTextEdit* MemoLog = nullptr;
    QPushButton* ButtonWykonaj = nullptr;
    QPushButton* ButtonZamknij = nullptr;
};
