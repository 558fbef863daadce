#pragma once
// StatRows: the statistics pages' in-memory row table (vds): named columns
// of text, whole numbers or decimals, rows appended in order. It is the
// report's data source for the data band and the export's source.
// Field names are found case-blind; a row's missing value is empty (NULL).
#include "platform/report/report.h"

#include <QList>
#include <QString>
#include <QVariant>

class StatRows : public report::DataSource {
public:
    enum class Kind { Text, Integer, Float };
    struct Column {
        QString field;
        Kind kind;
    };

    explicit StatRows(QList<Column> columns = {});

    const QList<Column>& columns() const { return columns_; }
    void clear() { rows_.clear(); }
    // A new empty row, then its values by field.
    void append();
    void set(const QString& field, const QVariant& v);

    int rowCount() override { return int(rows_.size()); }
    QVariant value(int row, const QString& field) override;
    // Decimals with two places, whole numbers as they are, NULL empty.
    QString displayText(int row, const QString& field) override;
    // A value of a kind as the table shows it.
    static QString displayTextOf(Kind kind, const QVariant& v);

private:
    int columnOf(const QString& field) const;
    QList<Column> columns_;
    QList<QVariantList> rows_;
};
