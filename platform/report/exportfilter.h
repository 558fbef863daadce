#pragma once
// Export filters of a prepared report: each writes one file format, has a
// default file name and a switch for its save dialog. write() returns the
// reason of a failure, empty when the file was written; the target keeps its
// old bytes on failure.
#include "platform/report/report.h"

#include <QString>

#include <memory>

class QWidget;

namespace report {

class ExportFilter {
public:
    virtual ~ExportFilter() = default;
    virtual QString name() const = 0;        // shown in the preview's export menu
    virtual QString extension() const = 0;   // without the dot
    virtual QString write(const PreparedReport& r, const QString& path) const = 0;

    QString defaultFileName;
    bool showDialog = true;

    // With the dialog: asks for the file (default name first); without: the
    // default name (with the extension when it has none). Empty when cancelled.
    QString chooseFile(QWidget* parent) const;
    // chooseFile, then write; the reason of a failure, empty on success or cancel.
    QString run(QWidget* parent, const PreparedReport& r, bool* written = nullptr) const;
};

enum class Format { PDF, HTML, XLS, XML, RTF, JPEG, TIFF, Text, CSV, ODS, ODT };
std::unique_ptr<ExportFilter> makeFilter(Format f);

// The text lines of the pages in page order: items of one line (same top)
// left to right.
QList<QStringList> pageLines(const PreparedReport& r);
// Images of pages are drawn at this resolution.
constexpr int kImageDpi = 150;

} // namespace report
