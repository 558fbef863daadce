#pragma once
// DataSetModel: a read-only table model over one tdb::DataSet. Rows are the
// rows the data set has fetched so far (in its row order); canFetchMore() and
// fetchMore() fetch the next batch. A cell is the data set's display text
// (empty for NULL), shaped by its column: a pick list maps shown texts to other
// texts, a check-box column shows "1" checked and anything else clear, an icon
// column shows the icon whose number the value is. Blob columns show "(MEMO)"
// or "(BLOB)": nothing runs a statement while the grid paints.
//
// The model has no cursor of its own: the data set's current row is the one
// cursor, the views follow it. While the data set's controls are disabled the
// model hears nothing and fetches nothing; enabling them brings it up to date.
//
// Columns are the data set's fields in their order, or the fields named by
// setColumns(); a column is found by its field name, case-blind. Column
// settings outlive re-opens of the data set.
#include "platform/db/dataset.h"
#include "platform/richtext/richtext.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <vector>

// One grid column: what its cells show and how the grid lays it out.
struct GridColumn {
    enum class Kind { Text, CheckBox, Icon };

    QString field;
    QString title;
    Kind kind = Kind::Text;
    QStringList pickList;          // shown texts ...
    QStringList pickText;          // ... and what the cell shows instead
    richtext::IconList icons;      // icon column: entry n for value n
    bool checkAsMark = false;      // check box drawn as a filled box instead of a tick
    QColor color;                  // cell background; invalid: the grid's
    QColor fontColor;              // invalid: the grid's
    bool bold = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QColor titleColor;             // invalid: the grid's fixed colour
    bool titleButton = false;      // the title can be clicked
    bool autoSortMarker = false;   // a click on the title sorts by the column
    QString sqlName;               // name in an ORDER BY; empty: the field name
    int baseWidth = 64;
    int width = 64;
    int minWidth = -1;             // -1: no limit
    int maxWidth = -1;
    bool visible = true;
    int expandCols = 0;            // the next expandCols columns form its group
    bool expanded = true;
};

class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(tdb::DataSet* ds, QObject* parent = nullptr);
    ~DataSetModel() override;

    tdb::DataSet* dataSet() const { return ds_; }
    void setBatchSize(int rows) { batch_ = qMax(1, rows); }
    int batchSize() const { return batch_; }

    // Explicit columns by field name; an empty list shows every field.
    void setColumns(const QStringList& fields);
    int columnOf(const QString& field) const;   // case-blind; -1 when absent
    const GridColumn& column(int c) const { return columns_[size_t(c)]; }
    // Changes a column's settings and tells the views.
    void updateColumn(int c, const std::function<void(GridColumn&)>& change);
    // A width the user gave a column: a layout value, nothing to tell the views.
    void setLayoutWidth(int c, int width)
    {
        if (c >= 0 && size_t(c) < columns_.size())
            columns_[size_t(c)].width = width;
    }
    int dataSetColumn(int c) const { return c >= 0 && size_t(c) < dsCols_.size() ? dsCols_[size_t(c)] : -1; }

    // What a cell shows: text after the pick list (empty for check-box and icon
    // columns), its check state and its icon.
    QString cellText(int row, int c) const;
    bool cellChecked(int row, int c) const;
    const QPixmap* cellIcon(int row, int c) const;
    // The cell's text before the pick list (the data set's display text).
    QString rawText(int row, int c) const;

    // True while the model brings its rows up to a reset of the data set: the
    // views' own current-row changes then are not the user's.
    bool isSyncing() const { return syncing_ > 0; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    // Emitted after the model has caught up with a reset of the data set.
    void dataSetReset();

private:
    void onReset();
    void onRowsFetched(int first, int last);
    QStringList wantedFields() const;
    void rebuildColumns(const QStringList& fields);
    void resolveColumns();
    bool cellValid(int row, int c) const;

    QPointer<tdb::DataSet> ds_;
    int rows_ = 0;
    int batch_ = 100;
    int syncing_ = 0;
    QStringList explicit_;
    std::vector<GridColumn> columns_;
    std::vector<int> dsCols_;   // data-set column of each column, -1 when missing
};
