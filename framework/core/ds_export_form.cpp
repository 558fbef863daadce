/*
 * Builds the grid export dialog: the constructor lays out the export buttons, the checkable title
 * list lp1 and a table view over CellsModel, and the first show fills them from
 * LorkanPlus->WF->DSE through BuildForm. BuildForm copies the field list, takes either the report
 * source or an open data set (fetching all its rows) and records each field's column. Cell then
 * types one value by the field's mode each time it is asked. The grid, VisibleTable and the CSV
 * writer all read through Cell, so what is shown and what is exported agree, and ShownColumns
 * narrows each way out to the checked titles.
 */
#include "framework/core/ds_export_form.h"

#include "framework/core/ln_dialog.h"
#include "framework/core/ln_wf.h"
#include "framework/core/xlorkanplus.h"
#include "platform/db/dataset.h"
#include "platform/richtext/richtext.h"
#include "platform/shell/clipboard.h"
#include "platform/shell/filedialogfolder.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Used for the Excel and CSV writes; HTML and XML failures use kError.
const QString kWriteFailed =
    QStringLiteral("Nie można zapisać pliku - prawdopodobnie jest używany przez inny program !  ");
const QString kError = QStringLiteral("błąd!  ");

// The dialog's grid: row 0 the titles, then the rows typed on demand.
class CellsModel : public QAbstractTableModel {
public:
    // The model keeps a reference to the form; it is created with the form as its Qt parent, so it
    // never outlives the form it reads.
    explicit CellsModel(const TDS_Export_form& form, QObject* parent) : QAbstractTableModel(parent), form_(form) {}
    // The extra row is the title row: before BuildForm this gives 1 row and 0 columns, after it
    // RowCount() data rows plus titles.
    int rowCount(const QModelIndex& = {}) const override { return form_.RowCount() + 1; }
    int columnCount(const QModelIndex& = {}) const override { return int(form_.Titles().size()); }
    QVariant data(const QModelIndex& i, int role) const override
    {
        // Valid rows run from 0 to RowCount(), since row 0 is the title row and row k shows data
        // row k-1.
        if (!i.isValid() || i.row() > form_.RowCount() || i.column() >= columnCount())
            return {};
        if (role == Qt::FontRole && i.row() == 0) {
            QFont f;
            f.setBold(true);
            return f;
        }
        // Only display and alignment go on to Cell, so no other role makes a cell be typed.
        if (role != Qt::DisplayRole && role != Qt::TextAlignmentRole)
            return {};
        // Row 0 reads the titles and row r reads data row r-1, e.g. grid row 3 shows Cell(2,
        // column).
        const report::TableCell c = i.row() == 0 ? form_.Titles()[i.column()] : form_.Cell(i.row() - 1, i.column());
        if (role == Qt::DisplayRole)
            return c.text;
        // Integer-mode cells hold a qint64 and float-mode cells a double, so numbers align right;
        // text cells and the titles, which hold strings, keep the default alignment.
        if (i.row() > 0 && (c.value.typeId() == QMetaType::LongLong || c.value.typeId() == QMetaType::Double))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    // The reset makes the view ask again for the counts and every cell after BuildForm has changed
    // rows_ and titles_.
    void reload() { beginResetModel(), endResetModel(); }

private:
    const TDS_Export_form& form_;
};

// "%.2f" of a float.
QString twoDecimals(double d) { return QString::number(d, 'f', 2); }

// Mode 1 types an integer, mode 2 a float with two decimals, any other mode text. An invalid value
// in a numeric mode gives an empty cell, which is how NULL numbers show empty; e.g. v = 7 in mode
// 1 gives {7, "7"}.
report::TableCell typedCell(const QVariant& v, uint8_t mode, const QString& text)
{
    if (mode == 1) {
        if (!v.isValid())
            return {};
        const qint64 n = v.toLongLong();
        return {QVariant(n), QString::number(n)};
    }
    if (mode == 2) {
        if (!v.isValid())
            return {};
        const double d = v.toDouble();
        return {QVariant(d), twoDecimals(d)};
    }
    // In text mode the cell's value is the text passed in, not v.
    return {QVariant(text), text};
}

// Puts the Excel suffix on the final name: "dane.xls" becomes "dane.xlsx", "dane" becomes
// "dane.xlsx", and any other suffix, such as "dane.csv", is kept.
QString withXlsx(QString path)
{
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0)
        path += QLatin1Char('x');
    else if (suffix.isEmpty())
        path += QStringLiteral(".xlsx");
    return path;
}

} // namespace

TDS_Export_form::TDS_Export_form(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DS_Export_form"));
    resize(900, 600);
    auto* v = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    v->addLayout(bar);
    Label_zapisz = new QLabel(QStringLiteral("Zapisz do"), this);
    bar->addWidget(Label_zapisz);
    // Each button is made non-autoDefault, so none of them becomes the dialog's default button and
    // Enter does not start an export.
    auto button = [&](const char* name, const QString& text, void (TDS_Export_form::*handler)()) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, handler);
        bar->addWidget(b);
        return b;
    };
    Button_excel = button("Button_excel", QStringLiteral("pliku Excela"), &TDS_Export_form::ExcelClick);
    Button_csv = button("Button_csv", QStringLiteral("pliku CSV"), &TDS_Export_form::CsvClick);
    Button_html = button("Button_html", QStringLiteral("pliku HTML"), &TDS_Export_form::HtmlClick);
    Button_clip = button("Button_clip", QStringLiteral("Schowka"), &TDS_Export_form::ClipboardClick);
    Button_cliphtml = button("Button_cliphtml", QStringLiteral("Schowka jako HTML"), &TDS_Export_form::ClipboardHtmlClick);
    Button_xml = button("Button_xml", QStringLiteral("pliku XML"), &TDS_Export_form::XmlClick);
    CheckBox_header = new QCheckBox(QStringLiteral("Z nagłówkiem"), this);
    CheckBox_header->setObjectName(QStringLiteral("CheckBox_header"));
    CheckBox_header->setChecked(true);
    bar->addWidget(CheckBox_header);
    bar->addStretch(1);

    auto* split = new QSplitter(this);
    v->addWidget(split, 1);
    lp1 = new QListWidget(split);
    lp1->setObjectName(QStringLiteral("lp1"));
    // itemChanged fires on each check toggle; lp1Click then applies every item's check state
    // again, not only the one changed.
    connect(lp1, &QListWidget::itemChanged, this, [this] { lp1Click(); });
    auto* gridHost = new QWidget(split);
    auto* g = new QVBoxLayout(gridHost);
    g->setContentsMargins(0, 0, 0, 0);
    // Stays visible until the first activation has filled the grid, when FormActivate hides it.
    Panel_load = new QLabel(QStringLiteral("Wczytuje dane"), gridHost);
    Panel_load->setObjectName(QStringLiteral("Panel_load"));
    Panel_load->setAlignment(Qt::AlignCenter);
    g->addWidget(Panel_load);
    sg1 = new QTableView(gridHost);
    sg1->setObjectName(QStringLiteral("sg1"));
    model_ = new CellsModel(*this, this);
    sg1->setModel(model_);
    // Rows keep a fixed height of 20 pixels and the user cannot resize them.
    sg1->verticalHeader()->setDefaultSectionSize(20);
    sg1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    g->addWidget(sg1, 1);
    split->setSizes({180, 720});
}

TDS_Export_form::~TDS_Export_form() = default;

void TDS_Export_form::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // showEvent runs on every show; the first flag inside FormActivate makes the grid fill only
    // once.
    FormActivate();
}

void TDS_Export_form::FormActivate()
{
    if (first)
        return;
    // The flag is set before BuildForm, so a show that arrives while the grid is being filled does
    // not start a second build.
    first = true;
    BuildForm();
    Panel_load->hide();
}

void TDS_Export_form::BuildForm()
{
    // DSE is read only here, at the first activation; later changes to it do not reach this
    // dialog.
    const TDS_Export_set& dse = LorkanPlus->WF->DSE;
    setWindowTitle(dse.w_name);
    // c_fields is clamped to 0..kFields, so a negative count gives no columns and a larger one
    // stops at kFields.
    const int n = qBound(0, dse.c_fields, TDS_Export_set::kFields);
    titles_.clear();
    {
        // Signals are blocked so that clearing and checking the items does not call lp1Click while
        // the grid still shows the old columns.
        const QSignalBlocker block(lp1);
        lp1->clear();
        for (int i = 0; i < n; ++i) {
            auto* item = new QListWidgetItem(dse.f[i].flabel, lp1);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Checked);
            titles_.append({QVariant(dse.f[i].flabel), dse.f[i].flabel});
        }
    }
    // The fields are copied, so Cell does not depend on DSE after this point.
    fields_.assign(dse.f, dse.f + n);
    source_ = dse.Source;
    // Source wins when both are set; the data set is used only when there is no source and it is
    // open, and with neither one rows_ stays 0.
    ds_ = source_ || !(dse.DS && dse.DS->isOpen()) ? nullptr : dse.DS;
    cols_.assign(size_t(n), -1);
    rows_ = 0;
    if (source_) {
        rows_ = source_->rowCount();
    } else if (ds_) {
        // Fetching with controls disabled keeps attached views from updating while all rows come
        // in, so rows_ below is the full row count.
        ds_->disableControls();
        ds_->fetchAll();
        ds_->enableControls();
        for (int i = 0; i < n; ++i)
            cols_[size_t(i)] = ds_->fieldIndex(fields_[size_t(i)].field);
        rows_ = ds_->rowCount();
    }
    static_cast<CellsModel*>(model_)->reload();
    // The header is hidden because row 0 of the model already shows the titles.
    sg1->horizontalHeader()->hide();
    sg1->resizeColumnsToContents();
}

report::TableCell TDS_Export_form::Cell(int r, int i) const
{
    const TDS_Export_set_field& f = fields_[size_t(i)];
    if (source_)
        return typedCell(source_->value(r, f.field), f.mode, f.mode == 0 ? source_->displayText(r, f.field) : QString());
    const int c = cols_[size_t(i)];
    if (!ds_ || c < 0 || r >= ds_->rowCount())
        return {};
    const tdb::Field fld = ds_->field(r, c);
    // A NULL in text mode gives an empty string cell, and in a numeric mode an empty cell with no
    // value.
    if (fld.isNull())
        return f.mode == 0 ? report::TableCell{QVariant(QString()), QString()} : report::TableCell{};
    if (f.mode == 1)
        return {QVariant(fld.asInt64()), QString::number(fld.asInt64())};
    if (f.mode == 2)
        return {QVariant(fld.asDouble()), twoDecimals(fld.asDouble())};
    // Text mode takes the data set's display text, so any display format set on the column shows
    // up in the export.
    const QString t = ds_->displayText(r, c);
    return {QVariant(t), t};
}

void TDS_Export_form::lp1Click()
{
    // List item i and grid column i come from the same loop in BuildForm, so the index maps one to
    // one.
    for (int i = 0; i < lp1->count(); ++i)
        sg1->setColumnHidden(i, lp1->item(i)->checkState() != Qt::Checked);
}

QStringList TDS_Export_form::VisibleTitles() const
{
    QStringList out;
    for (int i = 0; i < lp1->count(); ++i)
        if (lp1->item(i)->checkState() == Qt::Checked)
            out << lp1->item(i)->text();
    return out;
}

std::vector<int> TDS_Export_form::ShownColumns() const
{
    std::vector<int> shown;
    // Bounded by both counts, so a list longer than the titles never yields a column Cell cannot
    // read.
    for (int i = 0; i < lp1->count() && i < titles_.size(); ++i)
        if (lp1->item(i)->checkState() == Qt::Checked)
            shown.push_back(i);
    return shown;
}

report::Table TDS_Export_form::VisibleTable(bool withTitles) const
{
    const std::vector<int> shown = ShownColumns();
    report::Table out;
    // Room for every row plus the title row is reserved even when no title row is added.
    out.reserve(rows_ + 1);
    if (withTitles) {
        report::TableRow row;
        for (int c : shown)
            row.append(titles_[c]);
        out.append(row);
    }
    for (int r = 0; r < rows_; ++r) {
        report::TableRow row;
        row.reserve(int(shown.size()));
        for (int c : shown)
            row.append(Cell(r, c));
        out.append(row);
    }
    return out;
}

QString TDS_Export_form::SaveFile(const QString& filter, const QString& ext)
{
    QFileDialog dlg(this);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setNameFilter(filter);
    dlg.setDefaultSuffix(ext);
    // The export asks its own overwrite question, once the file's name is final.
    dlg.setOption(QFileDialog::DontConfirmOverwrite);
    shell::startFileDialogIn(dlg);
    // A cancelled dialog, or one that returns no file, gives an empty path, and every caller stops
    // there.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    // The save dialog has closed: what waits (its repaint) runs before the write.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return dlg.selectedFiles().first();
}

bool TDS_Export_form::MayWrite(const QString& path)
{
    // The path is escaped because the question is shown as rich text, where "<" or "&" in a name
    // would otherwise be read as markup.
    return !QFileInfo::exists(path)
           || LorkanPlus->D->YesNo(QStringLiteral("Plik  %1 istnieje ! Zapisać  ?").arg(richtext::escape(path)));
}

void TDS_Export_form::ReportFailure(const QString& message, const QString& reason)
{
    // The caller's message comes first and the escaped reason follows on the next line.
    LorkanPlus->D->OK_Stop(message + QStringLiteral("<br>") + richtext::escape(reason));
}

void TDS_Export_form::ExcelClick()
{
    // The table is built before the file dialog opens, so it holds the columns that were checked
    // at the moment of the click.
    const report::Table t = VisibleTable(CheckBox_header->isChecked());
    QString path = SaveFile(QStringLiteral("Excel files (*.xlsx)"), QStringLiteral("xlsx"));
    if (path.isEmpty())
        return;
    // The suffix is fixed before MayWrite, so typing "dane.xls" checks and writes "dane.xlsx".
    path = withXlsx(path);
    if (!MayWrite(path))
        return;
    QString error;
    if (!report::writeXlsx(path, t, &error))
        ReportFailure(kWriteFailed, error);
}

void TDS_Export_form::CsvClick()
{
    const QString path = SaveFile(QStringLiteral("plik CSV (*.csv)"), QStringLiteral("csv"));
    if (path.isEmpty() || !MayWrite(path))
        return;
    // Straight from the rows, no table of typed cells between.
    const std::vector<int> shown = ShownColumns();
    report::CsvWriter csv;
    if (CheckBox_header->isChecked()) {
        for (int c : shown)
            csv.cell(titles_[c].text);
        csv.endRow();
    }
    for (int r = 0; r < rows_; ++r) {
        for (int c : shown)
            csv.cell(Cell(r, c).text);
        csv.endRow();
    }
    QString error;
    if (!report::writeFile(path, csv.bytes(), &error))
        ReportFailure(kWriteFailed, error);
}

void TDS_Export_form::HtmlClick()
{
    const QString path = SaveFile(QStringLiteral("plik html (*.html)"), QStringLiteral("html"));
    if (path.isEmpty() || !MayWrite(path))
        return;
    QString error;
    // HTML always carries the title row, whatever the check box says, and uses the window title as
    // its caption, encoded as UTF-8.
    if (!report::writeFile(path, report::htmlText(VisibleTable(true), windowTitle()).toUtf8(), &error))
        ReportFailure(kError, error);
}

void TDS_Export_form::ClipboardClick() { shell::setClipboardText(report::tabText(VisibleTable(true))); }

void TDS_Export_form::ClipboardHtmlClick()
{
    const report::Table t = VisibleTable(true);
    // The clipboard gets the HTML form together with the tab-separated text of the same table as
    // its plain alternative.
    shell::setClipboardHtml(report::htmlText(t, windowTitle()), report::tabText(t));
}

void TDS_Export_form::XmlClick()
{
    const QString path = SaveFile(QStringLiteral("plik XML (*.xml)"), QStringLiteral("xml"));
    if (path.isEmpty() || !MayWrite(path))
        return;
    QString error;
    // The table goes without its title row, and the titles are passed separately; VisibleTitles
    // and ShownColumns both follow lp1's order, so each name matches its column.
    const QByteArray bytes = report::xmlBytes(VisibleTable(false), windowTitle(), QStringLiteral("X11"), VisibleTitles());
    if (!report::writeFile(path, bytes, &error))
        ReportFailure(kError, error);
}
