/*
 * Builds the debug window entirely in code: a header label, a row of three counter panels each
 * followed by an "X" button, and a tab widget holding the message memo with its clear button, the
 * configuration memo and a picture label. The counters are the plain int fields count1 to count3.
 * Code that changes them has to call ShowCounters before the panels follow, as the X buttons do
 * after zeroing. LN_QDEBUG_FORM stays null until a form is assigned to it.
 */
#include "framework/core/ln_qdebug_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TLN_QDEBUG_FORM* LN_QDEBUG_FORM = nullptr;

TLN_QDEBUG_FORM::TLN_QDEBUG_FORM(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("LN_QDEBUG_FORM"));
    resize(420, 520);
    auto* layout = new QVBoxLayout(this);

    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    layout->addWidget(Panel1);

    auto* counters = new QHBoxLayout;
    // The table of addresses lets the single loop below tie each button to its own counter field.
    int* values[3] = {&count1, &count2, &count3};
    for (int i = 0; i < 3; ++i) {
        PanelCount[i] = new QLabel(this);
        PanelCount[i]->setObjectName(QStringLiteral("PanelCount%1").arg(i + 1));
        PanelCount[i]->setFrameShape(QFrame::Panel);
        ButtonX[i] = new QPushButton(QStringLiteral("X"), this);
        ButtonX[i]->setObjectName(QStringLiteral("ButtonX%1").arg(i + 1));
        counters->addWidget(PanelCount[i], 1);
        counters->addWidget(ButtonX[i]);
        // The lambda captures the field's address, so a click zeroes the live counter, not a copy.
        // Because this is the connection's context object, the connection ends when the form is
        // destroyed.
        int* value = values[i];
        connect(ButtonX[i], &QPushButton::clicked, this, [this, value] {
            *value = 0;
            ShowCounters();
        });
    }
    layout->addLayout(counters);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // These pages are created without a parent; addTab hands them to the tab widget, which then
    // deletes them with itself.
    auto* messagePage = new QWidget;
    auto* messageLayout = new QVBoxLayout(messagePage);
    AdvMemo1 = new QPlainTextEdit(messagePage);
    AdvMemo1->setObjectName(QStringLiteral("AdvMemo1"));
    ButtonClear = new QPushButton(QStringLiteral("clear"), messagePage);
    ButtonClear->setObjectName(QStringLiteral("ButtonClear"));
    messageLayout->addWidget(AdvMemo1);
    messageLayout->addWidget(ButtonClear);
    // The clear button empties only the message memo, not the configuration memo.
    connect(ButtonClear, &QPushButton::clicked, AdvMemo1, &QPlainTextEdit::clear);
    PageControl1->addTab(messagePage, QStringLiteral("Message"));

    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    PageControl1->addTab(Memo1, QStringLiteral("L+ config"));

    Image1 = new QLabel;
    Image1->setObjectName(QStringLiteral("Image1"));
    PageControl1->addTab(Image1, QStringLiteral("bmp"));
    layout->addWidget(PageControl1, 1);

    // The first call shows " 0" in each panel, since all three counters start at 0.
    ShowCounters();
}

void TLN_QDEBUG_FORM::ShowCounters()
{
    const int values[3] = {count1, count2, count3};
    for (int i = 0; i < 3; ++i)
        PanelCount[i]->setText(QLatin1Char(' ') + QString::number(values[i]));
}
