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

const QString kWriteFailed =
    QStringLiteral("Nie można zapisać pliku - prawdopodobnie jest używany przez inny program !  ");
const QString kError = QStringLiteral("błąd!  ");

class CellsModel : public QAbstractTableModel {
public:
    explicit CellsModel(const report::Table& cells, QObject* parent) : QAbstractTableModel(parent), cells_(cells) {}
    int rowCount(const QModelIndex& = {}) const override { return int(cells_.size()); }
    int columnCount(const QModelIndex& = {}) const override
    {
        return cells_.isEmpty() ? 0 : int(cells_.first().size());
    }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (!i.isValid() || i.row() >= cells_.size() || i.column() >= cells_[i.row()].size())
            return {};
        const report::TableCell& c = cells_[i.row()][i.column()];
        if (role == Qt::DisplayRole)
            return c.text;
        if (role == Qt::TextAlignmentRole && i.row() > 0
            && (c.value.typeId() == QMetaType::LongLong || c.value.typeId() == QMetaType::Double))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role == Qt::FontRole && i.row() == 0) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    }
    void reload() { beginResetModel(), endResetModel(); }

private:
    const report::Table& cells_;
};

// "%.2f" of a float.
QString twoDecimals(double d) { return QString::number(d, 'f', 2); }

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
    return {QVariant(text), text};
}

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
    connect(lp1, &QListWidget::itemChanged, this, [this] { lp1Click(); });
    auto* gridHost = new QWidget(split);
    auto* g = new QVBoxLayout(gridHost);
    g->setContentsMargins(0, 0, 0, 0);
    Panel_load = new QLabel(QStringLiteral("Wczytuje dane"), gridHost);
    Panel_load->setObjectName(QStringLiteral("Panel_load"));
    Panel_load->setAlignment(Qt::AlignCenter);
    g->addWidget(Panel_load);
    sg1 = new QTableView(gridHost);
    sg1->setObjectName(QStringLiteral("sg1"));
    model_ = new CellsModel(cells_, this);
    sg1->setModel(model_);
    sg1->verticalHeader()->setDefaultSectionSize(20);
    sg1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    g->addWidget(sg1, 1);
    split->setSizes({180, 720});
}

TDS_Export_form::~TDS_Export_form() = default;

void TDS_Export_form::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TDS_Export_form::FormActivate()
{
    if (first)
        return;
    first = true;
    BuildForm();
    Panel_load->hide();
}

void TDS_Export_form::BuildForm()
{
    const TDS_Export_set& dse = LorkanPlus->WF->DSE;
    setWindowTitle(dse.w_name);
    const int n = qBound(0, dse.c_fields, TDS_Export_set::kFields);
    cells_.clear();
    {
        const QSignalBlocker block(lp1);
        lp1->clear();
        report::TableRow titles;
        for (int i = 0; i < n; ++i) {
            auto* item = new QListWidgetItem(dse.f[i].flabel, lp1);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Checked);
            titles.append({QVariant(dse.f[i].flabel), dse.f[i].flabel});
        }
        cells_.append(titles);
    }
    if (dse.Source) {
        report::DataSource& src = *dse.Source;
        const int rows = src.rowCount();
        cells_.reserve(rows + 1);
        for (int r = 0; r < rows; ++r) {
            report::TableRow row;
            row.reserve(n);
            for (int i = 0; i < n; ++i)
                row.append(typedCell(src.value(r, dse.f[i].field), dse.f[i].mode,
                                     dse.f[i].mode == 0 ? src.displayText(r, dse.f[i].field) : QString()));
            cells_.append(row);
        }
    } else if (dse.DS && dse.DS->isOpen()) {
        tdb::DataSet& ds = *dse.DS;
        ds.disableControls();
        ds.fetchAll();
        std::vector<int> cols(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            cols[size_t(i)] = ds.fieldIndex(dse.f[i].field);
        cells_.reserve(ds.rowCount() + 1);
        for (int r = 0; r < ds.rowCount(); ++r) {
            report::TableRow row;
            row.reserve(n);
            for (int i = 0; i < n; ++i) {
                const int c = cols[size_t(i)];
                if (c < 0) {
                    row.append(report::TableCell{});
                    continue;
                }
                const uint8_t mode = dse.f[i].mode;
                const tdb::Field fld = ds.field(r, c);
                if (fld.isNull())
                    row.append(mode == 0 ? report::TableCell{QVariant(QString()), QString()} : report::TableCell{});
                else if (mode == 1)
                    row.append({QVariant(fld.asInt64()), QString::number(fld.asInt64())});
                else if (mode == 2)
                    row.append({QVariant(fld.asDouble()), twoDecimals(fld.asDouble())});
                else {
                    const QString t = ds.displayText(r, c);
                    row.append({QVariant(t), t});
                }
            }
            cells_.append(row);
        }
        ds.enableControls();
    }
    static_cast<CellsModel*>(model_)->reload();
    sg1->horizontalHeader()->hide();
    sg1->resizeColumnsToContents();
}

void TDS_Export_form::lp1Click()
{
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

report::Table TDS_Export_form::VisibleTable(bool withTitles) const
{
    std::vector<int> shown;
    for (int i = 0; i < lp1->count(); ++i)
        if (lp1->item(i)->checkState() == Qt::Checked)
            shown.push_back(i);
    const int first = withTitles ? 0 : 1;
    if (int(shown.size()) == lp1->count())
        return cells_.mid(qMin<qsizetype>(first, cells_.size()));   // rows shared, not copied
    report::Table out;
    out.reserve(cells_.size());
    for (int r = first; r < cells_.size(); ++r) {
        report::TableRow row;
        row.reserve(int(shown.size()));
        for (int c : shown)
            row.append(c < cells_[r].size() ? cells_[r][c] : report::TableCell{});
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
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    // The save dialog has closed: what waits (its repaint) runs before the write.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return dlg.selectedFiles().first();
}

bool TDS_Export_form::MayWrite(const QString& path)
{
    return !QFileInfo::exists(path)
           || LorkanPlus->D->YesNo(QStringLiteral("Plik  %1 istnieje ! Zapisać  ?").arg(richtext::escape(path)));
}

void TDS_Export_form::ReportFailure(const QString& message, const QString& reason)
{
    LorkanPlus->D->OK_Stop(message + QStringLiteral("<br>") + richtext::escape(reason));
}

void TDS_Export_form::ExcelClick()
{
    const report::Table t = VisibleTable(CheckBox_header->isChecked());
    QString path = SaveFile(QStringLiteral("Excel files (*.xlsx)"), QStringLiteral("xlsx"));
    if (path.isEmpty())
        return;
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
    QString error;
    if (!report::writeFile(path, report::csvBytes(VisibleTable(CheckBox_header->isChecked())), &error))
        ReportFailure(kWriteFailed, error);
}

void TDS_Export_form::HtmlClick()
{
    const QString path = SaveFile(QStringLiteral("plik html (*.html)"), QStringLiteral("html"));
    if (path.isEmpty() || !MayWrite(path))
        return;
    QString error;
    if (!report::writeFile(path, report::htmlText(VisibleTable(true), windowTitle()).toUtf8(), &error))
        ReportFailure(kError, error);
}

void TDS_Export_form::ClipboardClick() { shell::setClipboardText(report::tabText(VisibleTable(true))); }

void TDS_Export_form::ClipboardHtmlClick()
{
    const report::Table t = VisibleTable(true);
    shell::setClipboardHtml(report::htmlText(t, windowTitle()), report::tabText(t));
}

void TDS_Export_form::XmlClick()
{
    const QString path = SaveFile(QStringLiteral("plik XML (*.xml)"), QStringLiteral("xml"));
    if (path.isEmpty() || !MayWrite(path))
        return;
    QString error;
    const QByteArray bytes = report::xmlBytes(VisibleTable(false), windowTitle(), QStringLiteral("X11"), VisibleTitles());
    if (!report::writeFile(path, bytes, &error))
        ReportFailure(kError, error);
}
