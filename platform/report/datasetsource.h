#pragma once
// A report's rows from a buffered data set, in the data set's row order;
// every row is fetched when the rows are counted.
#include "platform/report/report.h"

namespace tdb { class DataSet; }

namespace report {

class DataSetSource : public DataSource {
public:
    explicit DataSetSource(tdb::DataSet& ds) : ds_(ds) {}
    int rowCount() override;
    QVariant value(int row, const QString& field) override;
    QString displayText(int row, const QString& field) override;

private:
    tdb::DataSet& ds_;
};

} // namespace report
