/*
 * Implements the printing entry points behind PrintLibrary: printing prepared pages, page setup, a
 * plain print dialog and a preview dialog, all on a QPrinter. Each function opens a modal Qt
 * dialog and does nothing further when it is cancelled. The extern "C" function at the end exports
 * these functions as one static table under an unmangled name.
 */
#include "platform/report/printlibrary.h"

#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace report {
namespace {

void printPages(QWidget* parent, const QPageLayout* page, int pageCount,
                const std::function<void(QPainter&, int, double)>& paint)
{
    QPrinter printer(QPrinter::HighResolution);
    if (page) {
        printer.setPageSize(page->pageSize());
        printer.setPageOrientation(page->orientation());
    }
    // Full-page mode puts the painter's origin at the paper corner, so the report's own margins
    // are the only ones applied.
    printer.setFullPage(true);
    QPrintDialog dlg(&printer, parent);
    if (dlg.exec() != QDialog::Accepted)
        return;
    QPainter p(&printer);
    // The paint callback receives device pixels per 96-dpi unit. For example, a 600-dpi printer
    // gives 6.25.
    const double scale = printer.resolution() / 96.0;
    // The dialog's 1-based range becomes 0-based indices, and 0 means no range was chosen. A range
    // of 2 to 3 prints indices 1 and 2, and no range prints 0 to pageCount-1.
    const int from = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    const int to = printer.toPage() > 0 ? printer.toPage() - 1 : pageCount - 1;
    for (int i = from; i <= to && i < pageCount; ++i) {
        if (i > from)
            printer.newPage();
        paint(p, i, scale);
    }
}

bool pageSetup(QWidget* parent, QPageLayout* layout)
{
    QPrinter printer;
    printer.setPageSize(layout->pageSize());
    printer.setPageOrientation(layout->orientation());
    printer.setPageMargins(layout->margins(QPageLayout::Millimeter), QPageLayout::Millimeter);
    QPageSetupDialog dlg(&printer, parent);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    *layout = printer.pageLayout();
    return true;
}

void printDialog(QWidget* parent, const std::function<void(QPagedPaintDevice*)>& print)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() == QDialog::Accepted)
        print(&printer);
}

void printPreview(QWidget* parent, QObject* context, const std::function<void(QDialog*)>& prepare,
                  const std::function<void(QPagedPaintDevice*)>& paint)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, parent);
    // paint is captured by reference, which is valid because exec() below blocks until the dialog
    // closes.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, context, [&paint](QPrinter* p) { paint(p); });
    // The caller adjusts the dialog before it is shown.
    prepare(&preview);
    preview.exec();
}

} // namespace
} // namespace report

extern "C" __attribute__((visibility("default"))) const report::PrintLibrary* tandrel_print_library()
{
    static const report::PrintLibrary library{report::printPages, report::pageSetup, report::printDialog,
                                              report::printPreview};
    return &library;
}
