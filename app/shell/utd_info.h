#pragma once
// Ttd_INFO: the splash window of the start-up and the about window.
#include <QWidget>

class QLabel;
class QTimer;
class TVLabelWeb;
class TXiButton;

class Ttd_INFO : public QWidget {
    Q_OBJECT
public:
    explicit Ttd_INFO(QWidget* parent = nullptr);

    bool first = false;
    int ltimer = 0;   // ticks of the closing timer so far

    QWidget* AbGradient1;
    QLabel* Label1;   // connection state
    QLabel* Label2;   // version
    QLabel* Label4;   // program id
    QLabel* Label6;
    TVLabelWeb* VLabelWeb1;
    QLabel* Label8;   // notice
    QLabel* Image1;
    TXiButton* XiButton1;
    QTimer* Timer1;

    // While on, any modal window that opens hides this window first, so that
    // the always-on-top splash never covers a start-up dialog.
    void setGiveWayToModals(bool on);

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void FormCreate();
    void Timer1Timer();
    void XiButton1Click();

    bool giveWay_ = false;
};
