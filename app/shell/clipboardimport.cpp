/*
 * Builds the import window and runs its import: Paste writes ParseClipboard's rows from the
 * current cell with itemChanged blocked, then CountRows recounts idx; XiButton_runClick calls the
 * subclass's InsertRow for each counted row and pumps events after each, so "Przerwij", Escape and
 * closing can set insert_exit. running_ and done_ together gate pasting, running, cancelling and
 * closing.
 */
#include "app/shell/clipboardimport.h"

#include "framework/core/ln_dialog.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/htmlabel.h"
#include "framework/dataui/silverbutton.h"
#include "framework/dataui/xibutton.h"
#include "platform/richtext/richtext.h"
#include "platform/shell/clipboard.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

TClipboardImportForm::TClipboardImportForm(QWidget* parent, const QString& caption, const QStringList& titles,
                                           const QList<int>& widths)
    : TFormBase(parent), titles_(titles)
{
    setWindowTitle(caption);
    setModal(true);
    const auto button = [this](const char* name, const QString& text) {
        auto* b = NewSilverButton(this, QString::fromLatin1(name), text);
        b->setFixedHeight(26);
        return b;
    };
    auto* outer = new QVBoxLayout(this);
    HTMLabel1 = new THTMLabel(this);
    HTMLabel1->setObjectName(QStringLiteral("HTMLabel1"));
    HTMLabel1->setHTMLText(QStringLiteral(
        "Formularz pozwala na import części z arkusza excela lub pliku tekstowego za pośrednictwem schowka<br>"
        "Układ kopiowanego arkusza tabeli musi być idetyczny jak widoczna na formularzu tabela.<br>"
        "Jeśli kopiowana tabela pochodzi z pliku tekstowego to kolumny powinny być rozdzielane tabulatorem.<br>"
        "<b>Jednaorazowo można dodać maksymalnie 200 pozycji</b><br>"
        "Pierwszy wiesz (nagłówkowy) nie zostanie dodany do bazy !"));
    outer->addWidget(HTMLabel1);
    TopArea = new QVBoxLayout;
    outer->addLayout(TopArea);

    auto* buttons = new QHBoxLayout;
    XiButton_paste = button("XiButton_paste", QStringLiteral("wpisz dane ze schowka"));
    XiButton_titles = button("XiButton_titles", QStringLiteral("Nazwy kolumn do schowka"));
    XiButton_run = button("XiButton_run", QStringLiteral("Wykonaj"));
    XiButton_stop = button("XiButton_stop", QStringLiteral("Przerwij"));
    XiButton_stop->setEnabled(false);
    XiButton_cancel = button("XiButton_cancel", QStringLiteral("Anuluj"));
    CheckBox2 = new QCheckBox(QStringLiteral("po wykonaniu zamknij okno"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->setChecked(true);
    for (QWidget* w : {static_cast<QWidget*>(XiButton_paste), static_cast<QWidget*>(XiButton_titles),
                       static_cast<QWidget*>(XiButton_run), static_cast<QWidget*>(XiButton_stop),
                       static_cast<QWidget*>(XiButton_cancel), static_cast<QWidget*>(CheckBox2)})
        buttons->addWidget(w);
    buttons->addStretch();
    outer->addLayout(buttons);
    BelowButtons = new QVBoxLayout;
    outer->addLayout(BelowButtons);

    // The built-in header is hidden; the titles sit in row 0 as uneditable items, so a paste at
    // row 1 lines up beneath them.
    sg1 = new QTableWidget(kGridRows, int(titles.size()), this);
    sg1->setObjectName(QStringLiteral("sg1"));
    sg1->horizontalHeader()->hide();
    for (int c = 0; c < titles.size(); ++c) {
        auto* it = new QTableWidgetItem(titles[c]);
        it->setFlags(it->flags() & ~Qt::ItemIsEditable);
        sg1->setItem(0, c, it);
        if (c < widths.size())
            sg1->setColumnWidth(c, widths[c]);
    }
    // Pasting starts at row 1, where the sheet's header line lands, so the items begin at row 2.
    sg1->setCurrentCell(1, 0);
    outer->addWidget(sg1, 1);
    Panel3 = new QLabel(QStringLiteral(" --"), this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    outer->addWidget(Panel3);

    connect(XiButton_paste, &QAbstractButton::clicked, this, &TClipboardImportForm::XiButton_pasteClick);
    connect(XiButton_titles, &QAbstractButton::clicked, this, &TClipboardImportForm::XiButton_titlesClick);
    connect(XiButton_run, &QAbstractButton::clicked, this, &TClipboardImportForm::XiButton_runClick);
    connect(XiButton_stop, &QAbstractButton::clicked, this, &TClipboardImportForm::XiButton_stopClick);
    connect(XiButton_cancel, &QAbstractButton::clicked, this, &TClipboardImportForm::XiButton_cancelClick);
    // Any cell edit recounts idx; Paste blocks this signal during its bulk write and counts once
    // afterwards.
    connect(sg1, &QTableWidget::itemChanged, this, [this] { CountRows(); });
}

TClipboardImportForm::~TClipboardImportForm() = default;

QList<QStringList> TClipboardImportForm::ParseClipboard(const QString& text)
{
    QString t = text;
    // CRLF is replaced first so it becomes one break, not two, and a lone CR is then read as LF.
    // One trailing break is dropped: "a\tb\nc\n" gives the rows [a, b] and [c].
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    if (t.endsWith(u'\n'))
        t.chop(1);
    QList<QStringList> rows;
    // Empty text gives no rows, and so does "\n" alone after the chop.
    if (t.isEmpty())
        return rows;
    for (const QString& line : t.split(u'\n'))
        rows << line.split(u'\t');
    return rows;
}

QString TClipboardImportForm::Cell(int row, int col) const
{
    const QTableWidgetItem* it = sg1->item(row, col);
    return it ? it->text() : QString();
}

int TClipboardImportForm::CellInt(int row, int col) const
{
    bool ok = false;
    const int v = Cell(row, col).trimmed().toInt(&ok);
    return ok ? v : 0;
}

// --- Clipboard -----------------------------------------------------------------------------------

void TClipboardImportForm::XiButton_titlesClick()
{
    QString line;
    // Each title is followed by a tab, the last one included, so the line ends with a tab.
    for (const QString& t : titles_)
        line += t + u'\t';
    shell::setClipboardText(line);
}

void TClipboardImportForm::XiButton_pasteClick() { Paste(shell::clipboardText()); }

void TClipboardImportForm::Paste(const QString& text)
{
    if (running_)
        return;
    const QList<QStringList> rows = ParseClipboard(text);
    int top = sg1->currentRow();
    int left = sg1->currentColumn();
    // With no current cell, or one on the title row, pasting starts at row 1, column 0, so row 0's
    // titles are never overwritten.
    if (top < 1)
        top = 1;
    if (left < 0)
        left = 0;
    bool cut = false;
    {
        const QSignalBlocker quiet(sg1);
        for (int r = 0; r < rows.size(); ++r) {
            // Rows past 201 are dropped and reported, while cells past the last column are dropped
            // silently. Example: 205 lines pasted at row 1 fill rows 1 to 201, and 4 lines are
            // cut.
            if (top + r >= kGridRows) {
                cut = true;
                break;
            }
            for (int c = 0; c < rows[r].size() && left + c < sg1->columnCount(); ++c)
                sg1->setItem(top + r, left + c, new QTableWidgetItem(rows[r][c]));
        }
    }
    // A new paste clears done_ and re-enables "Wykonaj", even after a completed run.
    done_ = false;
    XiButton_run->setEnabled(true);
    CountRows();
    if (cut)
        LorkanPlus->D->OK_Info(QStringLiteral("Schowek zawiera więcej niż 200 pozycji; nadmiarowe wiersze pominięto"));
}

void TClipboardImportForm::CountRows()
{
    idx = 0;
    for (int r = kFirstItemRow; r < kGridRows; ++r)
        if (!Cell(r, 0).trimmed().isEmpty())
            ++idx;
    if (idx != 0)
        Panel3->setText(QStringLiteral(" Ilość rekordów do dodania: ") + QString::number(idx));
}

// --- Inserting -----------------------------------------------------------------------------------

void TClipboardImportForm::XiButton_runClick()
{
    // idx comes from the last count, so a completed run (done_) or an empty grid does nothing
    // here.
    if (running_ || done_ || idx == 0)
        return;
    if (!LorkanPlus->D->YesNo(QStringLiteral("Dodać rekordy do bazy części ?")))
        return;
    if (!PrepareRun())
        return;
    running_ = true;
    inserted = 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    XiButton_stop->setEnabled(true);
    XiButton_cancel->setEnabled(false);
    XiButton_run->setEnabled(false);
    XiButton_paste->setEnabled(false);
    sg1->setEnabled(false);
    // total is the count at the start; the grid is disabled during the loop, so rows read later
    // match that count.
    const int total = idx;
    int processed = 0;
    bool stopped = false;
    QStringList failedRows;
    QString firstError;
    for (int row = kFirstItemRow; row < kGridRows; ++row) {
        if (Cell(row, 0).trimmed().isEmpty())
            continue;
        // insert_exit is never cleared, so a later "Wykonaj" in the same window stops before its
        // first row with 0 added.
        if (insert_exit) {
            Panel3->setText(QStringLiteral(" PRZERWANO DODAWANIE REKORDÓW, dodano ") + QString::number(processed)
                            + QStringLiteral(" rekordów przed zatrzymaniem"));
            stopped = true;
            break;
        }
        ++processed;
        QString why;
        if (InsertRow(row, why)) {
            ++inserted;
        } else {
            // Qt numbers the vertical header from 1, so grid row 2 is reported as 3.
            failedRows << sg1->model()->headerData(row, Qt::Vertical).toString();   // the grid's own row label
            if (firstError.isEmpty())
                firstError = why;
        }
        Panel3->setText(QStringLiteral(" Dodano rekord ") + QString::number(processed) + QStringLiteral(" z ")
                        + QString::number(total) + QStringLiteral("  do bazy danych"));
        if (OnRowDone)
            OnRowDone(processed);
        // processEvents lets "Przerwij" clicks and close requests set insert_exit between rows,
        // which is why reject and closeEvent refuse to close while running_ is set.
        QCoreApplication::processEvents();
    }
    QApplication::restoreOverrideCursor();
    XiButton_stop->setEnabled(false);
    XiButton_cancel->setEnabled(true);
    // Only a run that was not stopped sets done_, keeping "Wykonaj" disabled until the next paste;
    // rows that failed still count as done.
    done_ = !stopped;
    XiButton_run->setEnabled(!done_);
    XiButton_paste->setEnabled(true);
    sg1->setEnabled(true);
    running_ = false;
    // Tag 10 marks that the loop ran, even when it stopped or every row failed; reject keeps it,
    // and XiButton_cancelClick overwrites it with 0.
    Tag = 10;
    // The first error is escaped because the message is rich text joined with <br>.
    if (!failedRows.isEmpty())
        LorkanPlus->D->OK_Stop(QStringLiteral("Nie dodano ") + QString::number(failedRows.size())
                               + QStringLiteral(" z ") + QString::number(total) + QStringLiteral(" rekordów (wiersze: ")
                               + failedRows.join(QStringLiteral(", ")) + QStringLiteral(")<br>")
                               + richtext::escape(firstError));
    // When the box is checked, the window also closes after a stopped or partly failed run.
    if (CheckBox2->isChecked())
        accept();
}

void TClipboardImportForm::XiButton_stopClick() { insert_exit = true; }

void TClipboardImportForm::XiButton_cancelClick()
{
    if (running_)
        return;
    Tag = 0;
    QDialog::reject();
}

void TClipboardImportForm::reject()
{
    // Escape during the loop stops it instead of freeing the window under it.
    if (running_) {
        insert_exit = true;
        return;
    }
    // Escape or closing after a run keeps Tag 10; otherwise the window reports 0.
    if (Tag != 10)
        Tag = 0;
    QDialog::reject();
}

void TClipboardImportForm::closeEvent(QCloseEvent* e)
{
    if (running_) {
        insert_exit = true;
        // Ignoring the event keeps the window open; the loop sees insert_exit at its next row and
        // stops.
        e->ignore();
        return;
    }
    TFormBase::closeEvent(e);
}
