/*
 * Exposes a tdb::DataSet as a read-only Qt table. rows_ counts the fetched rows the views know of,
 * columns_ holds each column's settings, and dsCols_ maps each column to a data-set field index.
 * The data set's reset and rowsFetched signals drive onReset and onRowsFetched. These either
 * rebuild the columns when the field names change, or only grow, shrink and repaint the rows.
 * Settings are carried over by field name when columns are rebuilt, and cell reads go through
 * cellValid, so a missing field or a row not yet fetched yields empty values.
 */
#include "framework/dataui/datasetmodel.h"

#include "platform/db/dataset.h"

#include <QFont>

namespace {

bool isNumber(tdb::FieldKind k)
{
    return k == tdb::FieldKind::Integer || k == tdb::FieldKind::Numeric || k == tdb::FieldKind::Float;
}

bool sameNames(const QStringList& a, const std::vector<GridColumn>& b)
{
    // Order counts as well as names: the same fields in another order count as changed and cause a
    // full reset.
    if (size_t(a.size()) != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].compare(b[size_t(i)].field, Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

} // namespace

DataSetModel::DataSetModel(tdb::DataSet* ds, QObject* parent) : QAbstractTableModel(parent), ds_(ds)
{
    if (!ds)
        return;
    connect(ds, &tdb::DataSet::reset, this, &DataSetModel::onReset);
    connect(ds, &tdb::DataSet::rowsFetched, this, &DataSetModel::onRowsFetched);
    // When the data set is deleted, the QPointer ds_ becomes null; the model drops its rows and
    // unmaps every column, but keeps the column settings.
    connect(ds, &QObject::destroyed, this, [this] {
        beginResetModel();
        rows_ = 0;
        dsCols_.assign(columns_.size(), -1);
        endResetModel();
    });
    rebuildColumns(wantedFields());
    // The model starts with no rows while the data set's controls are disabled.
    rows_ = ds->controlsDisabled() ? 0 : ds->rowCount();
}

DataSetModel::~DataSetModel() = default;

QStringList DataSetModel::wantedFields() const
{
    if (!explicit_.isEmpty())
        return explicit_;
    QStringList all;
    // A missing or closed data set reports no fields; returning the current column names then lets
    // onReset see the same names and keep every column.
    if (!ds_ || ds_->fieldCount() == 0) {
        for (const GridColumn& c : columns_)   // a closed set keeps its columns
            all << c.field;
        return all;
    }
    for (int i = 0; i < ds_->fieldCount(); ++i)
        all << ds_->fieldName(i);
    return all;
}

void DataSetModel::rebuildColumns(const QStringList& fields)
{
    std::vector<GridColumn> next;
    next.reserve(size_t(fields.size()));
    for (const QString& f : fields) {
        // Reusing the old GridColumn keeps its title, widths and display settings across re-opens;
        // only new fields get defaults.
        const int old = columnOf(f);
        if (old >= 0) {
            next.push_back(columns_[size_t(old)]);
            continue;
        }
        GridColumn c;
        c.field = f;
        c.title = f;
        const int dsCol = ds_ ? ds_->fieldIndex(f) : -1;
        // Right alignment is set only on new numeric columns; a carried-over column keeps its own
        // alignment.
        if (dsCol >= 0 && isNumber(ds_->fieldKind(dsCol)))
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        next.push_back(c);
    }
    columns_ = std::move(next);
    resolveColumns();
}

void DataSetModel::resolveColumns()
{
    // Indexes are looked up again each time, since a re-opened data set may hold the same fields
    // at other positions.
    dsCols_.assign(columns_.size(), -1);
    if (!ds_)
        return;
    for (size_t i = 0; i < columns_.size(); ++i)
        dsCols_[i] = ds_->fieldIndex(columns_[i].field);
}

void DataSetModel::setColumns(const QStringList& fields)
{
    explicit_ = fields;
    beginResetModel();
    rebuildColumns(wantedFields());
    endResetModel();
}

int DataSetModel::columnOf(const QString& field) const
{
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void DataSetModel::updateColumn(int c, const std::function<void(GridColumn&)>& change)
{
    if (c < 0 || size_t(c) >= columns_.size())
        return;
    change(columns_[size_t(c)]);
    emit headerDataChanged(Qt::Horizontal, c, c);
    // Rows are repainted only when there are some, because index(rows_ - 1, c) with rows_ at 0
    // would be invalid.
    if (rows_ > 0)
        emit dataChanged(index(0, c), index(rows_ - 1, c));
}

void DataSetModel::onReset()
{
    const QStringList fields = wantedFields();
    if (!sameNames(fields, columns_)) {
        beginResetModel();
        rebuildColumns(fields);
        rows_ = ds_->rowCount();
        endResetModel();
        emit dataSetReset();
        return;
    }
    // Same columns: change only the rows, so that the views keep their column layout.
    resolveColumns();
    const int next = ds_->rowCount();
    // Marks the row changes below as the model's own; views read this through isSyncing().
    ++syncing_;
    // For example, with 250 rows known and 100 now, rows 100..249 are removed and the remaining
    // 100 are repainted, since their contents may differ.
    if (next < rows_) {
        beginRemoveRows({}, next, rows_ - 1);
        rows_ = next;
        endRemoveRows();
    }
    if (next > rows_) {
        beginInsertRows({}, rows_, next - 1);
        rows_ = next;
        endInsertRows();
    }
    if (rows_ > 0 && !columns_.empty())
        emit dataChanged(index(0, 0), index(rows_ - 1, int(columns_.size()) - 1));
    --syncing_;
    emit dataSetReset();
}

void DataSetModel::onRowsFetched(int first, int last)
{
    // A batch must start right after the known rows: with rows_ at 100 and first at 100, rows
    // 100..last are appended. Any other start means the model is out of step, so it resynchronises
    // fully.
    if (first != rows_) {
        onReset();
        return;
    }
    beginInsertRows({}, first, last);
    rows_ = last + 1;
    endInsertRows();
}

int DataSetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int DataSetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

bool DataSetModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && ds_ && !ds_->controlsDisabled() && ds_->canFetchMore();
}

void DataSetModel::fetchMore(const QModelIndex& parent)
{
    if (canFetchMore(parent))
        ds_->fetchMore(batch_);
}

bool DataSetModel::cellValid(int row, int c) const
{
    // The row is checked against both rows_ and the data set's own count, because the data set may
    // hold fewer rows than rows_ before its reset reaches the model.
    if (!ds_ || row < 0 || row >= rows_ || row >= ds_->rowCount())
        return false;
    const int col = dataSetColumn(c);
    return col >= 0 && col < ds_->fieldCount();
}

QString DataSetModel::rawText(int row, int c) const
{
    if (!cellValid(row, c))
        return QString();
    const int col = dsCols_[size_t(c)];
    switch (ds_->fieldKind(col)) {
    case tdb::FieldKind::TextBlob:
        // Blob contents are never read for display; only whether the value is NULL decides between
        // empty text and the marker.
        return ds_->field(row, col).isNull() ? QString() : QStringLiteral("(MEMO)");
    case tdb::FieldKind::BinaryBlob:
        return ds_->field(row, col).isNull() ? QString() : QStringLiteral("(BLOB)");
    default: return ds_->displayText(row, col);
    }
}

QString DataSetModel::cellText(int row, int c) const
{
    const GridColumn& col = columns_[size_t(c)];
    if (col.kind != GridColumn::Kind::Text)
        return QString();
    QString text = rawText(row, c);
    if (!col.pickList.isEmpty()) {
        // The match is exact on the raw text. A text with no match, or whose match lies past the
        // end of pickText, is shown unchanged.
        const qsizetype i = col.pickList.indexOf(text);
        if (i >= 0 && i < col.pickText.size())
            text = col.pickText[i];
    }
    return text;
}

bool DataSetModel::cellChecked(int row, int c) const
{
    if (!cellValid(row, c))
        return false;
    const int col = dsCols_[size_t(c)];
    if (ds_->fieldKind(col) == tdb::FieldKind::Boolean)
        return ds_->field(row, col).asBool();
    // Non-boolean fields count as checked only when their display text is exactly "1"; for
    // example, "true" shows clear.
    return ds_->displayText(row, col) == QStringLiteral("1");
}

const QPixmap* DataSetModel::cellIcon(int row, int c) const
{
    const GridColumn& gc = columns_[size_t(c)];
    if (gc.kind != GridColumn::Kind::Icon || !cellValid(row, c))
        return nullptr;
    const tdb::Field f = ds_->field(row, dsCols_[size_t(c)]);
    if (f.isNull())
        return nullptr;
    bool ok = true;
    int n = 0;
    if (f.kind() == tdb::FieldKind::Text) {
        // A text value is trimmed and then parsed, so " 3 " picks icon 3; a value that is not a
        // number, is negative or is past the end of the list shows no icon.
        n = f.asString().trimmed().toInt(&ok);
    } else if (f.kind() == tdb::FieldKind::Integer || f.kind() == tdb::FieldKind::Boolean) {
        n = f.asInt();
    } else {
        ok = false;
    }
    return ok && n >= 0 && n < gc.icons.size() ? &gc.icons[n] : nullptr;
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    // Guards against stale indexes after rows_ has shrunk; the cell helpers also check the row
    // against the data set.
    if (!index.isValid() || index.row() >= rows_ || size_t(index.column()) >= columns_.size())
        return {};
    const int row = index.row(), c = index.column();
    const GridColumn& col = columns_[size_t(c)];
    switch (role) {
    case Qt::DisplayRole: return cellText(row, c);
    case Qt::CheckStateRole:
        if (col.kind == GridColumn::Kind::CheckBox)
            return cellChecked(row, c) ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::DecorationRole:
        if (const QPixmap* p = cellIcon(row, c))
            return *p;
        return {};
    case Qt::TextAlignmentRole: return int(col.alignment);
    case Qt::ForegroundRole: return col.fontColor.isValid() ? QVariant(col.fontColor) : QVariant();
    case Qt::BackgroundRole: return col.color.isValid() ? QVariant(col.color) : QVariant();
    case Qt::FontRole:
        if (col.bold) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    default: return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers show empty text.
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    if (section < 0 || size_t(section) >= columns_.size())
        return {};
    const GridColumn& col = columns_[size_t(section)];
    switch (role) {
    case Qt::DisplayRole: return col.title;
    case Qt::BackgroundRole: return col.titleColor.isValid() ? QVariant(col.titleColor) : QVariant();
    default: return {};
    }
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // There is no ItemIsEditable flag, so views never write to the data set through the model.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
