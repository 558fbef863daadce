#pragma once
// TFR_Tool: the report tool of every window (one global, FR_Tool(), made on
// first use and kept for the whole run): the eleven export filters, the
// standard header and footer variables, export file names, the preview's
// buttons, zoom and keyboard. TFRXCC turns a list of columns into the
// variables of the column-list report, which lays itself out from them.
//
// Variables hold values: a text is the text itself, a number a number.
#include "platform/report/exportfilter.h"
#include "platform/report/report.h"

#include <QString>

#include <functional>
#include <memory>

namespace report { class PreviewWidget; }
class QWidget;

class TFR_Tool {
public:
    TFR_Tool();

    std::unique_ptr<report::ExportFilter> frxPDFExport1, frxHTMLExport1, frxXLSExport1, frxXMLExport1,
        frxRTFExport1, frxJPEGExport1, frxTIFFExport1, frxSimpleTextExport1, frxCSVExport1, frxODSExport1,
        frxODTExport1;

    // "v_header", "v_header2", "v_stopka" of fx.
    void SetStdVariable(report::Report* fx, const QString& header, const QString& header2, const QString& stopka);
    void VAdd(report::Report* fx, const QString& Vname, const QString& Vdata);
    // The PDF filter's default file name.
    void ExportFileName(const QString& fn);
    // Each of . ? / \ { } - * % # @ ! + = becomes "_"; with add_time the date
    // and time ("yyyy_mm_dd_hh_nn", of `now`, the current time by default)
    // and "_" go in front. The default name of the PDF, HTML, XLS, XML, text,
    // JPEG, ODS and ODT filters (not RTF, TIFF or CSV).
    void ExportFileNameEx(const QString& aFileName, bool add_time);
    void ExportFileNameEx(const QString& aFileName, bool add_time, double now);
    // Prepares fx and writes it to fn as PDF, no dialog; false (with the
    // reason in *error) when nothing was written.
    bool SaveAsPDF(report::Report* fx, const QString& fn, QString* error = nullptr);
    // Preview buttons: 0 all, 1 all but print; other styles change nothing.
    void Sets(report::Report* fx, uint8_t styl);
    // true: page width; false: 100 %.
    void Zoom(bool stat, report::PreviewWidget* Prv);
    // Page Up / Down scroll by 300 (not with Ctrl), Home / End to the left /
    // right edge (with Ctrl the first / last page), arrows by 8. A handled
    // key becomes 0.
    void PreviewKeyHandler(report::PreviewWidget* Preview, int& Key, Qt::KeyboardModifiers Shift);

    // The filters in the order of the preview's export menu.
    QList<report::ExportFilter*> Filters() const;
    // The preview window of fx, modal, parented to parent.
    void ShowPreview(report::Report* fx, QWidget* parent);

    // The footer text of printed lists; the program sets where it comes from.
    std::function<QString()> FooterSource;
    QString Footer() const { return FooterSource ? FooterSource() : QString(); }
};

TFR_Tool* FR_Tool();

struct TFRX_C {
    QString field;
    QString fname;
    int width = 0;
    uint8_t styl = 0;   // 1: right-aligned in the column list
};

class TFRXCC {
public:
    static constexpr int kColumns = 16;

    report::Report* frx = nullptr;
    int ccount = 0;          // read within 0..kColumns
    QString user_db_name;    // reserved
    TFRX_C cc[kColumns + 1]; // 1..kColumns
    QString header, header2, stopka;

    // The last column gets w less the widths of the ones before it; nothing
    // without columns.
    void TableWidth(int w);
    // Every variable of frx removed, then "c_count", per column "k"+n+"_F",
    // "_L", "_W", "_S", and "v_header", "v_header2", "v_stopka".
    void GenerateVariable();
    int columns() const;
};

// The column-list report: A4, margins 10 mm; title "[v_header]",
// "[v_header2]"; the column captions on every page; one cell per column (up
// to 16) laid out from the variables of TFRXCC, right-aligned for style 1; a
// column of width 0 or less prints nothing; footer "[v_stopka]" and
// "[Page] z [TotalPages#]". Every caption and cell wraps and its band grows;
// each column is widened to its caption's and its rows' longest word (a
// date, time or number whole), taking the room from the other columns.
std::unique_ptr<report::Report> CreateColumnListReport();
