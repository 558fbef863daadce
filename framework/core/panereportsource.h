#pragma once
// IPaneReportSource: a docked pane that offers its rows to its register's
// printouts under a name (the products pane: "wp"). The register finds the
// pane's form in its window slot, sends it the master id and asks for the
// source by name; null when the pane offers none by that name. The source
// belongs to the pane and lives as long as it does.
#include <QString>

namespace report { class DataSource; }

class IPaneReportSource {
public:
    virtual report::DataSource* ReportSource(const QString& name) = 0;

protected:
    ~IPaneReportSource() = default;
};

// The source `name` of the form docked or shown in window slot nr; null
// when the slot holds no such pane.
report::DataSource* PaneReportSource(int nr, const QString& name);
