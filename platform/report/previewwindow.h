#pragma once
// The preview window of a report: print, export (one menu entry per filter),
// zoom, find, page set-up, tools (drag and zoom pointers), the page
// navigator and the quick export; the report's buttons decide which show.
// Export failures are shown with their reason in a message box.
#include "platform/report/exportfilter.h"
#include "platform/report/previewwidget.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;

namespace report {

class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    // filters and quick (the quick export's filter) are not owned.
    PreviewWindow(Report* r, QList<ExportFilter*> filters, ExportFilter* quick, QWidget* parent = nullptr);

    PreviewWidget* preview() const { return preview_; }
    // Keys the preview does not handle itself; true consumes the key.
    std::function<bool(PreviewWidget* p, int key, Qt::KeyboardModifiers m)> keyHandler;
    // Runs one filter as its menu entry does; the failure's reason, empty otherwise.
    QString exportWith(ExportFilter* f);

    QToolButton* printButton = nullptr;
    QToolButton* exportButton = nullptr;
    QToolButton* zoomButton = nullptr;
    QToolButton* findButton = nullptr;
    QToolButton* pageSetupButton = nullptr;
    QToolButton* toolsButton = nullptr;
    QWidget* navigator = nullptr;
    QToolButton* quickExportButton = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void print();
    void pageSetup();
    void findNext();
    void showExportError(const QString& reason);

    PreviewWidget* preview_;
    QList<ExportFilter*> filters_;
    ExportFilter* quick_;
    QSpinBox* pageBox_ = nullptr;
    QLabel* pagesLabel_ = nullptr;
    QLineEdit* findBox_ = nullptr;
};

} // namespace report
