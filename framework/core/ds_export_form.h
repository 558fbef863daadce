#pragma once
// TDS_Export_form: the grid export dialog over the export field list
// LorkanPlus->WF->DSE. At its first activation it reads every row of the
// data set (or takes DSE.Source when set); sg1 shows them, row 0 the titles,
// fields typed by their mode (text, integer, float shown "%.2f", NULL numbers
// empty) as each cell is asked for. The ways out read the rows the same way.
// Unchecking a title in lp1 hides its column, and a hidden column leaves
// every way out. "Z nagłówkiem" decides the title row of the Excel and CSV
// files; HTML, both clipboard forms and XML keep it (XML as element names).
// A failed write leaves the old file and the dialog as they were and is
// reported with its reason through the dialog service.
#include "framework/core/ln_wf.h"
#include "platform/report/tablewriters.h"

#include <QDialog>

#include <vector>

class QAbstractTableModel;
class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTableView;

class TDS_Export_form : public QDialog {
    Q_OBJECT
public:
    explicit TDS_Export_form(QWidget* parent = nullptr);
    ~TDS_Export_form() override;

    bool first = false;   // the grid has been filled

    void FormActivate();
    void BuildForm();
    void lp1Click();

    // The ways out (the buttons' handlers).
    void ExcelClick();
    void CsvClick();
    void HtmlClick();
    void ClipboardClick();
    void ClipboardHtmlClick();
    void XmlClick();

    // The shown cells: title row first when withTitles, checked columns only.
    report::Table VisibleTable(bool withTitles) const;
    QStringList VisibleTitles() const;
    // The rows read and the typed cell of row r (0-based, titles not counted), field i.
    int RowCount() const { return rows_; }
    report::TableCell Cell(int r, int i) const;
    const report::TableRow& Titles() const { return titles_; }

    QLabel* Label_zapisz;
    QPushButton* Button_excel;
    QPushButton* Button_csv;
    QPushButton* Button_html;
    QPushButton* Button_clip;
    QPushButton* Button_cliphtml;
    QPushButton* Button_xml;
    QCheckBox* CheckBox_header;
    QListWidget* lp1;
    QTableView* sg1;
    QLabel* Panel_load;

protected:
    void showEvent(QShowEvent* e) override;

private:
    // The chosen file name, empty when cancelled.
    QString SaveFile(const QString& filter, const QString& ext);
    // True when path is free, or its file may be written over (the user's answer).
    bool MayWrite(const QString& path);
    void ReportFailure(const QString& message, const QString& reason);

    std::vector<int> ShownColumns() const;   // fields of the checked titles

    report::TableRow titles_;
    std::vector<TDS_Export_set_field> fields_;
    std::vector<int> cols_;                  // the data set's column of each field, -1 when absent
    report::DataSource* source_ = nullptr;
    tdb::DataSet* ds_ = nullptr;
    int rows_ = 0;
    QAbstractTableModel* model_ = nullptr;
};
