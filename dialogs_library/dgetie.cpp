/*
 * Offers a web address picked from a two-column table of address and page name, in which the only
 * row ever added is a web address found on the clipboard. Build fills and preselects the table; a
 * click on a row copies its address into the read-only box, and each change of that box stores the
 * address and the current row's name in chosenAddress and chosenName. The export QDLLDGETIE clears
 * the caller's result, runs the form and copies those two texts back only when the dialog was
 * confirmed.
 */
#include "dialogs_library/dgetie.h"

#include "dialogs_library/dll_common.h"
#include "dialogs_library/formkit.h"
#include "dialogs_library/msg_kit.h"
#include "framework/dataui/xibutton.h"
#include "lrv_api/lrv_exports.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// A single http(s) address with a host; anything else on the clipboard is not offered.
QString clipboardWebAddress()
{
    // Surrounding spaces are dropped, so the returned text is the trimmed one; text with a line
    // break is refused outright as more than one address.
    const QString text = QApplication::clipboard()->text().trimmed();
    if (text.isEmpty() || text.contains(QLatin1Char('\n')))
        return {};
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return text;
}

} // namespace

TLN_DLL_D_GETIE::TLN_DLL_D_GETIE()
{
    setObjectName(QStringLiteral("TLN_DLL_D_GETIE"));
    resize(810, 335);

    sg1 = new QTableWidget(0, 2, this);
    sg1->setObjectName(QStringLiteral("sg1"));
    sg1->setHorizontalHeaderLabels({QStringLiteral("Adres URL"), QStringLiteral("Nazwa strony")});
    sg1->setSelectionBehavior(QAbstractItemView::SelectRows);
    sg1->setSelectionMode(QAbstractItemView::SingleSelection);
    sg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sg1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sg1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sg1->verticalHeader()->hide();
    sg1->setColumnWidth(0, 364);
    sg1->setColumnWidth(1, 392);
    // The filter lets fitColumns follow every resize of the table.
    sg1->installEventFilter(this);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);

    auto* ok = msg_Button(QStringLiteral("OK"), this);
    auto* cancel = msg_Button(QStringLiteral("Anuluj"), this);
    connect(ok, &QAbstractButton::clicked, this, [this] { endWithTag(dll_TagConfirmed); });
    connect(cancel, &QAbstractButton::clicked, this, [this] { endWithTag(0); });
    connect(sg1, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (auto* it = sg1->item(row, 0))
            Edit1->setText(it->text());
    });
    // chosenName comes from the current row's second column, or is empty when no row is current.
    connect(Edit1, &QLineEdit::textChanged, this, [this](const QString& text) {
        chosenAddress = text;
        auto* name = sg1->currentRow() >= 0 ? sg1->item(sg1->currentRow(), 1) : nullptr;
        chosenName = name ? name->text() : QString();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(sg1, 1);
    lay->addWidget(Edit1);
    lay->addLayout(buttons);
}

void TLN_DLL_D_GETIE::addRow(const QString& url, const QString& name)
{
    const int row = sg1->rowCount();
    sg1->insertRow(row);
    sg1->setItem(row, 0, new QTableWidgetItem(url.toLower()));
    sg1->setItem(row, 1, new QTableWidgetItem(name.toLower()));
}

void TLN_DLL_D_GETIE::Build(const QString& caption)
{
    setWindowTitle(caption);
    const QString address = clipboardWebAddress();
    if (!address.isEmpty())
        addRow(address, QString());
    // With a row present, the first one is made current and its address put in the box, which
    // through textChanged also fills chosenAddress and chosenName.
    if (sg1->rowCount() > 0) {
        sg1->setCurrentCell(0, 0);
        Edit1->setText(sg1->item(0, 0)->text());
    }
    dll_CenterOnScreen(this);
}

void TLN_DLL_D_GETIE::fitColumns()
{
    // Each column gets half the width left after the vertical scroll bar and 8 pixels; a table 800
    // wide with a 17 pixel bar gives (800 - 17 - 8) / 2 = 387 per column.
    const int w = (sg1->width() - sg1->verticalScrollBar()->sizeHint().width() - 8) / 2;
    // A table too narrow to leave a positive width keeps its previous column widths.
    if (w > 0) {
        sg1->setColumnWidth(0, w);
        sg1->setColumnWidth(1, w);
    }
}

bool TLN_DLL_D_GETIE::eventFilter(QObject* obj, QEvent* ev)
{
    if (obj == sg1 && ev->type() == QEvent::Resize)
        fitColumns();
    // The event is passed on, so the resize still reaches the table.
    return QDialog::eventFilter(obj, ev);
}

LRV_EXPORT void QDLLDGETIE(TDLL_PickResult* result, const char* caption)
{
    // Every text of the result is set to the empty text, so a cancelled or failed run still hands
    // the caller valid strings; clear is also given to the guard.
    const auto clear = [result] {
        *result = TDLL_PickResult{};
        result->s0 = result->s1 = result->s2 = result->s3 = dll_EmptyText();
    };
    dll_GuardVoid("QDLLDGETIE", [&] {
        clear();
        dll_RunForm<TLN_DLL_D_GETIE>(
            [&](TLN_DLL_D_GETIE& f) { f.Build(dll_PCharToStr(caption)); },
            [&](TLN_DLL_D_GETIE& f, int tag) {
                if (dll_Confirmed(tag)) {
                    result->s0 = dll_StrToPChar(f.chosenAddress);
                    result->s1 = dll_StrToPChar(f.chosenName);
                }
                // Only a confirmed close writes s0 and s1; any other close leaves what clear set.
                return 0;
            });
    }, clear);
}
