#pragma once
// A buffered data set over a SELECT: rows are kept in their fetched form and
// converted on access, fetched incrementally, so that an item model can sit
// on it (row count so far, fetch more, value at row and column). One current
// row is shared by the views and the code; while code moves it with the
// controls disabled, no change is signalled until they are enabled again.
#include "platform/db/query.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace tdb {

class DataSet : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultBatch = 100;

    // Own transaction: read committed, read-only.
    explicit DataSet(Database& db, QObject* parent = nullptr);
    DataSet(Database& db, Transaction& tra, QObject* parent = nullptr);
    ~DataSet() override;

    Query& query() { return query_; }
    Transaction& transaction() { return query_.transaction(); }
    void setSql(const QString& sql) { close(); query_.setSql(sql); }

    // Starts the transaction when it is not active, runs the query and fetches
    // the first rows; the current row becomes the first one (-1 for none).
    void open(int firstRows = kDefaultBatch);
    void close();
    bool isOpen() const { return open_; }
    // Runs the query again with the same parameters and stays on the row with
    // the same "ID" (or the same row number when there is no such column).
    void refresh();

    int rowCount() const { return rows_; }
    bool canFetchMore() const { return open_ && !atEnd_; }
    int fetchMore(int count = kDefaultBatch);   // rows added
    void fetchAll();

    int fieldCount() const { return query_.fieldCount(); }
    QString fieldName(int col) const { return query_.layout().field(col).name; }
    int fieldIndex(const QString& name) const { return query_.fieldIndex(name); }
    FieldKind fieldKind(int col) const { return query_.layout().field(col).kind; }

    Field field(int row, int col) const;
    Field field(int row, const QString& name) const;
    QVariant value(int row, int col) const { return field(row, col).asVariant(); }
    // Text as a grid shows it, with the display format of the field's type.
    QString displayText(int row, int col) const;

    int currentRow() const { return current_; }
    void setCurrentRow(int row);
    // Moves to the first row whose column equals value, fetching as needed.
    bool locate(const QString& column, const QVariant& value);

    void disableControls() { ++disabled_; }
    void enableControls();
    bool controlsDisabled() const { return disabled_ > 0; }

    // Display formats in the original's notation ("yyyy-mm-dd  hh:mm:ss", "#,##0.00").
    void setDateTimeFormat(const QString& f) { dateTimeFormat_ = f; }
    void setDateFormat(const QString& f) { dateFormat_ = f; }
    void setTimeFormat(const QString& f) { timeFormat_ = f; }
    void setFloatFormat(const QString& f) { floatFormat_ = f; }
    QString dateTimeFormat() const { return dateTimeFormat_; }
    QString dateFormat() const { return dateFormat_; }
    QString timeFormat() const { return timeFormat_; }
    QString floatFormat() const { return floatFormat_; }
    // Text values compared for locate() by the locale's collation instead of exactly.
    void setLocaleCompare(bool on) { localeCompare_ = on; }
    bool localeCompare() const { return localeCompare_; }

signals:
    void reset();                                  // opened, closed, refreshed, or changes while disabled
    void rowsFetched(int first, int last);
    void currentRowChanged(int row);

private:
    unsigned char* rowPtr(int row) const;
    unsigned char* appendSlot();
    void notifyRows(int first, int last);
    void notifyCurrent();
    void notifyReset();

    Query query_;
    bool ownTransaction_;
    bool open_ = false;
    bool atEnd_ = true;
    int rows_ = 0;
    int current_ = -1;
    int disabled_ = 0;
    bool pending_ = false;
    struct FreeBlock { void operator()(unsigned char* p) const; };
    unsigned rowSize_ = 0;
    int smallRows_ = 1;   // rows of the first, small block
    int bigRows_ = 1;     // rows of each later block
    std::vector<std::unique_ptr<unsigned char, FreeBlock>> blocks_;
    QString dateTimeFormat_, dateFormat_, timeFormat_, floatFormat_;
    bool localeCompare_ = false;
};

// Display text of a day count or number in the original's format notation.
QString formatDateTime(const QDateTime& dt, const QString& delphiFormat);
QString formatFloat(double value, const QString& delphiFormat);

} // namespace tdb
