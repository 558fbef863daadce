/*
 * Wraps PreviewWidget in a dialog with a toolbar for printing, exporting, zoom, find, page setup,
 * the mouse tool and page navigation. The report's PreviewButtons decide which controls are
 * visible. Export goes through the given ExportFilter objects and reports failures in a message
 * box. Printing and page setup go through the PrintLibrary from printLibrary(), and do nothing
 * when there is none. Key presses in the preview are offered to keyHandler first.
 */
#include "platform/report/previewwindow.h"

#include "platform/report/printlibrary.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace report {

namespace {

// Text-only tool buttons with object names, so they can be looked up by name.
QToolButton* toolButton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

} // namespace

PreviewWindow::PreviewWindow(Report* r, QList<ExportFilter*> filters, ExportFilter* quick, QWidget* parent)
    : QDialog(parent), filters_(std::move(filters)), quick_(quick)
{
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(QStringLiteral("Podgląd wydruku"));
    resize(1010, 710);
    auto* v = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    v->addLayout(bar);
    preview_ = new PreviewWidget(this);
    v->addWidget(preview_, 1);

    printButton = toolButton(this, "printButton", QStringLiteral("Drukuj"));
    connect(printButton, &QToolButton::clicked, this, [this] { print(); });
    exportButton = toolButton(this, "exportButton", QStringLiteral("Eksport"));
    exportButton->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(exportButton);
    for (ExportFilter* f : filters_)
        menu->addAction(f->name(), this, [this, f] { showExportError(exportWith(f)); });
    exportButton->setMenu(menu);
    zoomButton = toolButton(this, "zoomButton", QStringLiteral("Powiększenie"));
    zoomButton->setPopupMode(QToolButton::InstantPopup);
    auto* zoomMenu = new QMenu(zoomButton);
    zoomMenu->addAction(QStringLiteral("Szerokość strony"), this, [this] { preview_->zoomToPageWidth(); });
    for (int z : {50, 75, 100, 150, 200})
        zoomMenu->addAction(QStringLiteral("%1 %").arg(z), this, [this, z] { preview_->setZoom(z / 100.0); });
    zoomButton->setMenu(zoomMenu);
    findButton = toolButton(this, "findButton", QStringLiteral("Szukaj"));
    findBox_ = new QLineEdit(this);
    findBox_->setObjectName(QStringLiteral("findBox"));
    findBox_->setPlaceholderText(QStringLiteral("Szukany tekst"));
    findBox_->setMaximumWidth(160);
    connect(findButton, &QToolButton::clicked, this, [this] { findNext(); });
    connect(findBox_, &QLineEdit::returnPressed, this, [this] { findNext(); });
    pageSetupButton = toolButton(this, "pageSetupButton", QStringLiteral("Ustawienia strony"));
    connect(pageSetupButton, &QToolButton::clicked, this, [this] { pageSetup(); });
    toolsButton = toolButton(this, "toolsButton", QStringLiteral("Narzędzia"));
    toolsButton->setPopupMode(QToolButton::InstantPopup);
    auto* toolsMenu = new QMenu(toolsButton);
    toolsMenu->addAction(QStringLiteral("Przesuwanie"), this, [this] { preview_->setTool(PreviewWidget::Tool::Drag); });
    toolsMenu->addAction(QStringLiteral("Powiększanie"), this, [this] { preview_->setTool(PreviewWidget::Tool::Zoom); });
    toolsButton->setMenu(toolsMenu);

    navigator = new QWidget(this);
    navigator->setObjectName(QStringLiteral("navigator"));
    auto* nav = new QHBoxLayout(navigator);
    nav->setContentsMargins(0, 0, 0, 0);
    auto* firstB = toolButton(navigator, "firstPage", QStringLiteral("|<"));
    auto* priorB = toolButton(navigator, "priorPage", QStringLiteral("<"));
    pageBox_ = new QSpinBox(navigator);
    pageBox_->setObjectName(QStringLiteral("pageBox"));
    pagesLabel_ = new QLabel(navigator);
    auto* nextB = toolButton(navigator, "nextPage", QStringLiteral(">"));
    auto* lastB = toolButton(navigator, "lastPage", QStringLiteral(">|"));
    for (QWidget* w : {static_cast<QWidget*>(firstB), static_cast<QWidget*>(priorB), static_cast<QWidget*>(pageBox_),
                       static_cast<QWidget*>(pagesLabel_), static_cast<QWidget*>(nextB), static_cast<QWidget*>(lastB)})
        nav->addWidget(w);
    connect(firstB, &QToolButton::clicked, this, [this] { preview_->setPage(0); });
    // setPage clamps, so these steps stop at the first and last pages.
    connect(priorB, &QToolButton::clicked, this, [this] { preview_->setPage(preview_->currentPage() - 1); });
    connect(nextB, &QToolButton::clicked, this, [this] { preview_->setPage(preview_->currentPage() + 1); });
    connect(lastB, &QToolButton::clicked, this, [this] { preview_->setPage(preview_->pageCount() - 1); });
    // The spin box is 1-based and the widget's pages are 0-based.
    connect(pageBox_, &QSpinBox::editingFinished, this, [this] { preview_->setPage(pageBox_->value() - 1); });
    connect(preview_, &PreviewWidget::pageChanged, this, [this](int p) {
        // The blocker keeps the spin box from emitting signals while its range and value are set.
        // The range is renewed on each change because a refresh can change the page count.
        const QSignalBlocker block(pageBox_);
        pageBox_->setRange(1, qMax(1, preview_->pageCount()));
        pageBox_->setValue(p + 1);
        pagesLabel_->setText(QStringLiteral("z %1").arg(preview_->pageCount()));
    });

    quickExportButton = toolButton(this, "quickExportButton", QStringLiteral("PDF"));
    quickExportButton->setToolTip(QStringLiteral("Szybki eksport do PDF"));
    connect(quickExportButton, &QToolButton::clicked, this, [this] {
        // The button can be shown with no quick filter, and then a click does nothing.
        if (quick_)
            showExportError(exportWith(quick_));
    });
    auto* closeB = toolButton(this, "closeButton", QStringLiteral("Zamknij"));
    connect(closeB, &QToolButton::clicked, this, &QDialog::reject);

    for (QWidget* w : {static_cast<QWidget*>(printButton), static_cast<QWidget*>(exportButton),
                       static_cast<QWidget*>(quickExportButton), static_cast<QWidget*>(zoomButton),
                       static_cast<QWidget*>(findBox_), static_cast<QWidget*>(findButton),
                       static_cast<QWidget*>(pageSetupButton), static_cast<QWidget*>(toolsButton), navigator})
        bar->addWidget(w);
    bar->addStretch(1);
    bar->addWidget(closeB);

    // Without a report, every button takes PreviewButtons' default.
    const PreviewButtons b = r ? r->buttons : PreviewButtons{};
    printButton->setVisible(b.print);
    exportButton->setVisible(b.exportFile);
    zoomButton->setVisible(b.zoom);
    findButton->setVisible(b.find);
    findBox_->setVisible(b.find);
    pageSetupButton->setVisible(b.pageSetup);
    toolsButton->setVisible(b.tools);
    navigator->setVisible(b.navigator);
    quickExportButton->setVisible(b.quickExport);

    // The filter is installed on both the widget and its viewport, because the key press reaches
    // whichever one holds focus.
    preview_->installEventFilter(this);
    preview_->viewport()->installEventFilter(this);
    preview_->setReport(r);
    // setPage emits nothing when there are no pages, so this fills the navigator even for an empty
    // report.
    emit preview_->pageChanged(0);
}

QString PreviewWindow::exportWith(ExportFilter* f)
{
    // For a lazyPages report, prepared() draws every page before export.
    return f ? f->run(this, preview_->prepared()) : QString();
}

void PreviewWindow::showExportError(const QString& reason)
{
    if (!reason.isEmpty())
        QMessageBox::warning(this, windowTitle(), QStringLiteral("Nie można zapisać pliku.\n%1").arg(reason));
}

bool PreviewWindow::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && keyHandler) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The handler returns true to consume the key; otherwise normal handling continues.
        if (keyHandler(preview_, k->key(), k->modifiers()))
            return true;
    }
    return QDialog::eventFilter(o, e);
}

void PreviewWindow::print()
{
    const PrintLibrary* lib = printLibrary();
    if (!lib)
        return;
    // The report's page size and orientation are passed with zero margins, because printing runs
    // full-page. Without a report, the printer keeps its own page setting.
    std::optional<QPageLayout> page;
    if (Report* r = preview_->report())
        page.emplace(r->pageSize, r->landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
    const PreparedReport& pr = preview_->prepared();
    // Printing uses the prepared pages, so a lazy report is completed first.
    lib->printPages(this, page ? &*page : nullptr, int(pr.pages.size()),
                    [&pr](QPainter& p, int i, double scale) { pr.paint(p, i, scale); });
}

void PreviewWindow::pageSetup()
{
    Report* r = preview_->report();
    const PrintLibrary* lib = printLibrary();
    if (!r || !lib)
        return;
    // The dialog starts from the report's current size, orientation and margins in millimetres.
    QPageLayout l(r->pageSize, r->landscape ? QPageLayout::Landscape : QPageLayout::Portrait, r->marginsMm,
                  QPageLayout::Millimeter);
    if (!lib->pageSetup(this, &l))
        return;
    // The accepted layout is written back into the report. refresh() then prepares it again with
    // the new page and returns to page 0.
    r->pageSize = l.pageSize();
    r->landscape = l.orientation() == QPageLayout::Landscape;
    r->marginsMm = l.margins(QPageLayout::Millimeter);
    preview_->refresh();
}

void PreviewWindow::findNext()
{
    // find wraps once through the pages, so this message means no text item holds the text.
    if (!preview_->find(findBox_->text()))
        QMessageBox::information(this, windowTitle(), QStringLiteral("Nie znaleziono tekstu."));
}

} // namespace report
