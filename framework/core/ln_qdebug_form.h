#pragma once
// The debug window: three click counters, the message memo, the start-up
// configuration and a picture. A window of its own, with no owner.
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class TLN_QDEBUG_FORM : public QWidget {
    Q_OBJECT
public:
    explicit TLN_QDEBUG_FORM(QWidget* parent = nullptr);

    int count1 = 0;
    int count2 = 0;
    int count3 = 0;
    bool Nofirst = false;

    QLabel* Panel1 = nullptr;         // header
    QLabel* PanelCount[3] = {};       // counters 1 to 3
    QPushButton* ButtonX[3] = {};     // "X": counter back to 0
    QTabWidget* PageControl1 = nullptr;
    QPlainTextEdit* AdvMemo1 = nullptr; // "Message"
    QPushButton* ButtonClear = nullptr;
    QPlainTextEdit* Memo1 = nullptr;    // "L+ config"
    QLabel* Image1 = nullptr;           // "bmp"

    // Each counter panel shows a blank and its value.
    void ShowCounters();
};

// Created by TLNConfig::Start when debugging is on; lives until the process ends.
extern TLN_QDEBUG_FORM* LN_QDEBUG_FORM;
