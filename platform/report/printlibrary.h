#pragma once
// The contract between the program and the print library that carries Qt
// Print Support (libtandrel_print.so, loaded when the first print or page
// dialog opens), so that the program's start maps none of it. Its one export
// gives the table of its functions; each opens its window modal over parent.
#include <QPageLayout>

#include <functional>

class QDialog;
class QObject;
class QPagedPaintDevice;
class QPainter;
class QWidget;

namespace report {

struct PrintLibrary {
    // The print dialog over a high-resolution full-page printer, of the page
    // size and orientation of *page when given. Accepted: paint(painter,
    // page, scale) paints each chosen page of pageCount (from 0) on a sheet
    // of its own, scale the printer's dots per 96.
    void (*printPages)(QWidget* parent, const QPageLayout* page, int pageCount,
                       const std::function<void(QPainter&, int, double)>& paint);
    // The page set-up dialog over a printer of *layout's page size,
    // orientation and margins in millimetres. Accepted: true, *layout the
    // printer's layout.
    bool (*pageSetup)(QWidget* parent, QPageLayout* layout);
    // The print dialog over a high-resolution printer. Accepted: print(printer).
    void (*printDialog)(QWidget* parent, const std::function<void(QPagedPaintDevice*)>& print);
    // The print preview of a high-resolution printer: prepare(dialog) before
    // it shows, paint(printer) whenever it asks for its pages while context lives.
    void (*printPreview)(QWidget* parent, QObject* context, const std::function<void(QDialog*)>& prepare,
                         const std::function<void(QPagedPaintDevice*)>& paint);
};

// The export.
using GetPrintLibrary = const PrintLibrary* (*)();
inline constexpr char kGetPrintLibrary[] = "tandrel_print_library";
inline constexpr char kPrintLibrary[] = "tandrel_print";

// The library's functions, loaded once and kept for the process (beside the
// program, else in the build tree); null, the reason written as a warning,
// when it cannot be loaded.
const PrintLibrary* printLibrary();

} // namespace report
