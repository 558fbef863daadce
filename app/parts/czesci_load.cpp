#include "app/parts/czesci_load.h"

#include "app/parts/czesci_import.h"
#include "app/shell/maindatabase.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/ln_dictionary.h"
#include "framework/dataui/htmlabel.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/code_ean.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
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

#include <exception>

namespace {

constexpr int kCategoryDictionary = 13;
constexpr int kFirstItemRow = 2;

QString cellText(const QTableWidget* g, int row, int col)
{
    const QTableWidgetItem* it = g->item(row, col);
    return it ? it->text() : QString();
}

} // namespace

TCZESCI_LOAD::TCZESCI_LOAD(QWidget* parent) : TCZESCI_LOAD(parent, MainDatabase()) {}

TCZESCI_LOAD::TCZESCI_LOAD(QWidget* parent, tdb::Database& db) : TFormBase(parent), db_(db)
{
    setObjectName(QStringLiteral("CZESCI_LOAD"));
    setWindowTitle(QStringLiteral("Import rekordów części"));
    setModal(true);
    const auto button = [this](const char* name, const QString& text) {
        auto* b = new TXiButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setColorScheme(csNeoSilver);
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

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Domyślna kategoria"), this));
    MultiEdit1 = new TMultiEdit(this);
    MultiEdit1->setObjectName(QStringLiteral("MultiEdit1"));
    MultiEdit1->setMeMode(meString);
    MultiEdit1->setROnly(true);
    MultiEdit1->setMeButton(true);
    MultiEdit1->setFixedSize(220, 22);
    top->addWidget(MultiEdit1);
    CheckBox1 = new QCheckBox(QStringLiteral("ID jako głowny BarKod (EAN13) "), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    top->addWidget(CheckBox1);
    top->addStretch();
    outer->addLayout(top);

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
    Label_warning = new QLabel(QStringLiteral("UWAGA! Sprawdz poprawność tabeli przed dodaniem"), this);
    Label_warning->setObjectName(QStringLiteral("Label_warning"));
    outer->addWidget(Label_warning);

    sg1 = new QTableWidget(kGridRows, czesci_import::kColumns, this);
    sg1->setObjectName(QStringLiteral("sg1"));
    sg1->horizontalHeader()->hide();
    const QStringList titles = czesci_import::Titles();
    const QList<int> widths = czesci_import::Widths();
    for (int c = 0; c < czesci_import::kColumns; ++c) {
        auto* it = new QTableWidgetItem(titles[c]);
        it->setFlags(it->flags() & ~Qt::ItemIsEditable);
        sg1->setItem(0, c, it);
        sg1->setColumnWidth(c, widths[c]);
    }
    sg1->setCurrentCell(1, 0);
    outer->addWidget(sg1, 1);
    Panel3 = new QLabel(QStringLiteral(" --"), this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    outer->addWidget(Panel3);

    connect(XiButton_paste, &QAbstractButton::clicked, this, &TCZESCI_LOAD::XiButton_pasteClick);
    connect(XiButton_titles, &QAbstractButton::clicked, this, &TCZESCI_LOAD::XiButton_titlesClick);
    connect(XiButton_run, &QAbstractButton::clicked, this, &TCZESCI_LOAD::XiButton_runClick);
    connect(XiButton_stop, &QAbstractButton::clicked, this, &TCZESCI_LOAD::XiButton_stopClick);
    connect(XiButton_cancel, &QAbstractButton::clicked, this, &TCZESCI_LOAD::XiButton_cancelClick);
    connect(MultiEdit1, &TMultiEdit::OnButtonClick, this, [this] { MultiEdit1ButtonClick(); });
    connect(sg1, &QTableWidget::itemChanged, this, [this] { CountRows(); });
    resize(1000, 640);
}

TCZESCI_LOAD::~TCZESCI_LOAD() = default;

// --- Clipboard -----------------------------------------------------------------------------------

void TCZESCI_LOAD::XiButton_titlesClick()
{
    QString line;
    for (const QString& t : czesci_import::Titles())
        line += t + u'\t';
    shell::setClipboardText(line);
}

void TCZESCI_LOAD::XiButton_pasteClick() { Paste(shell::clipboardText()); }

void TCZESCI_LOAD::Paste(const QString& text)
{
    if (running_)
        return;
    const QList<QStringList> rows = czesci_import::ParseClipboard(text);
    int top = sg1->currentRow();
    int left = sg1->currentColumn();
    if (top < 1)
        top = 1;
    if (left < 0)
        left = 0;
    bool cut = false;
    {
        const QSignalBlocker quiet(sg1);
        for (int r = 0; r < rows.size(); ++r) {
            if (top + r >= kGridRows) {
                cut = true;
                break;
            }
            for (int c = 0; c < rows[r].size() && left + c < czesci_import::kColumns; ++c)
                sg1->setItem(top + r, left + c, new QTableWidgetItem(rows[r][c]));
        }
    }
    CountRows();
    if (cut)
        LorkanPlus->D->OK_Info(QStringLiteral("Schowek zawiera więcej niż 200 pozycji; nadmiarowe wiersze pominięto"));
}

void TCZESCI_LOAD::CountRows()
{
    idx = 0;
    for (int r = kFirstItemRow; r < kGridRows; ++r)
        if (!cellText(sg1, r, 0).trimmed().isEmpty())
            ++idx;
    if (idx != 0)
        Panel3->setText(QStringLiteral(" Ilość rekordów do dodania: ") + QString::number(idx));
}

void TCZESCI_LOAD::MultiEdit1ButtonClick() { LorkanPlus->DIC->ToMultiEdit(kCategoryDictionary, MultiEdit1); }

// --- Inserting -----------------------------------------------------------------------------------

QSet<int> TCZESCI_LOAD::categoryIds(QString& error) const
{
    QSet<int> ids;
    tdb::Query q(db_);
    try {
        q.transaction().start(tdb::TransactionOptions::readOnlyCommitted());
        q.setSql(QStringLiteral("select id from ln_dict where typ = :typ"));
        q.setParam(QStringLiteral("typ"), kCategoryDictionary);
        q.exec();
        for (; !q.eof(); q.next())
            ids.insert(q.field(0).asInt());
        q.close();
        q.transaction().commit();
    } catch (const std::exception& e) {
        q.close();
        q.transaction().rollbackQuietly();
        error = QString::fromUtf8(e.what());
    }
    return ids;
}

bool TCZESCI_LOAD::insertRow(int row, const QSet<int>& categories, QString& error)
{
    QStringList cells;
    for (int c = 0; c < czesci_import::kColumns; ++c)
        cells << cellText(sg1, row, c);
    const TCzesciImportRow r = czesci_import::ConvertRow(cells, MultiEdit1->Tag, categories);
    if (!r.ok()) {
        error = r.error;
        return false;
    }
    tdb::Query q(db_);
    tdb::Transaction& t = q.transaction();
    try {
        t.start(tdb::TransactionOptions());
        q.setSql(QStringLiteral(
            "INSERT INTO czesci (m,not_use,id_foto,nazwa,symbol,kodz,jm,id_k,ile,cena,cena2,imin,iopt,barkod2 )\n"
            "VALUES (1,0,0,:nazwa,:symbol,:kodz,:jm,:id_k,:ile,:cena,:cena2,:imin,:iopt,:barkod2 )\n"
            "RETURNING ID"));
        q.setParam(QStringLiteral("nazwa"), r.nazwa);
        q.setParam(QStringLiteral("symbol"), r.symbol);
        q.setParam(QStringLiteral("kodz"), r.kodz);
        q.setParam(QStringLiteral("jm"), r.jm);
        q.setParam(QStringLiteral("id_k"), r.id_k);
        q.setParam(QStringLiteral("ile"), r.ile);
        q.setParam(QStringLiteral("cena"), r.cena);
        q.setParam(QStringLiteral("cena2"), r.cena2);
        q.setParam(QStringLiteral("imin"), r.imin);
        q.setParam(QStringLiteral("iopt"), r.iopt);
        q.setParam(QStringLiteral("barkod2"), r.barkod2);
        q.exec();
        const int id = q.field(0).asInt();
        q.close();
        // The new row's own id gives its code, whatever other workstations insert meanwhile.
        if (CheckBox1->isChecked()) {
            q.setSql(QStringLiteral("update czesci set barkod = :code where id = :id"));
            q.setParam(QStringLiteral("code"), Code_Ean->Ean13Create(id));
            q.setParam(QStringLiteral("id"), id);
            q.exec();
            q.close();
        }
        t.commit();
        return true;
    } catch (const std::exception& e) {
        q.close();
        t.rollbackQuietly();
        error = QString::fromUtf8(e.what());
        return false;
    }
}

void TCZESCI_LOAD::XiButton_runClick()
{
    if (running_ || idx == 0)
        return;
    if (!LorkanPlus->D->YesNo(QStringLiteral("Dodać rekordy do bazy części ?")))
        return;
    if (MultiEdit1->Tag == 0) {
        LorkanPlus->D->OK_Info(QStringLiteral("Nie wybrano domyślnej kategorii dla importowanych rekordów"));
        return;
    }
    QString error;
    const QSet<int> categories = categoryIds(error);
    if (!error.isEmpty()) {
        LorkanPlus->D->OK_Stop(QStringLiteral("Nie udało się odczytać kategorii<br>") + richtext::escape(error));
        return;
    }
    running_ = true;
    inserted = 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    XiButton_stop->setEnabled(true);
    XiButton_cancel->setEnabled(false);
    XiButton_run->setEnabled(false);
    XiButton_paste->setEnabled(false);
    sg1->setEnabled(false);
    const int total = idx;
    int processed = 0;
    QStringList failedRows;
    QString firstError;
    for (int row = kFirstItemRow; row < kGridRows; ++row) {
        if (cellText(sg1, row, 0).trimmed().isEmpty())
            continue;
        if (insert_exit) {
            Panel3->setText(QStringLiteral(" PRZERWANO DODAWANIE REKORDÓW, dodano ") + QString::number(processed)
                            + QStringLiteral(" rekordów przed zatrzymaniem"));
            break;
        }
        ++processed;
        QString why;
        if (insertRow(row, categories, why)) {
            ++inserted;
        } else {
            failedRows << QString::number(row);
            if (firstError.isEmpty())
                firstError = why;
        }
        Panel3->setText(QStringLiteral(" Dodano rekord ") + QString::number(processed) + QStringLiteral(" z ")
                        + QString::number(total) + QStringLiteral("  do bazy danych"));
        if (OnRowDone)
            OnRowDone(processed);
        QCoreApplication::processEvents();
    }
    QApplication::restoreOverrideCursor();
    XiButton_stop->setEnabled(false);
    XiButton_cancel->setEnabled(true);
    XiButton_run->setEnabled(true);
    XiButton_paste->setEnabled(true);
    sg1->setEnabled(true);
    running_ = false;
    Tag = 10;
    if (!failedRows.isEmpty())
        LorkanPlus->D->OK_Stop(QStringLiteral("Nie dodano ") + QString::number(failedRows.size())
                               + QStringLiteral(" z ") + QString::number(total) + QStringLiteral(" rekordów (wiersze: ")
                               + failedRows.join(QStringLiteral(", ")) + QStringLiteral(")<br>")
                               + richtext::escape(firstError));
    if (CheckBox2->isChecked())
        accept();
}

void TCZESCI_LOAD::XiButton_stopClick() { insert_exit = true; }

void TCZESCI_LOAD::XiButton_cancelClick()
{
    if (running_)
        return;
    Tag = 0;
    QDialog::reject();
}

void TCZESCI_LOAD::reject()
{
    // Escape during the loop stops it instead of freeing the window under it.
    if (running_) {
        insert_exit = true;
        return;
    }
    if (Tag != 10)
        Tag = 0;
    QDialog::reject();
}

void TCZESCI_LOAD::closeEvent(QCloseEvent* e)
{
    if (running_) {
        insert_exit = true;
        e->ignore();
        return;
    }
    TFormBase::closeEvent(e);
}
