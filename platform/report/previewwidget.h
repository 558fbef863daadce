#pragma once
// The pages of a prepared report, one below the other, zoomed and scrolled;
// embeddable in any window. Page numbers are 0-based.
#include "platform/report/report.h"

#include <QAbstractScrollArea>

namespace report {

class PreviewWidget : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class Tool { Drag, Zoom };

    explicit PreviewWidget(QWidget* parent = nullptr);

    // Prepares the report (kept, not owned) and shows its pages.
    void setReport(Report* r);
    Report* report() const { return report_; }
    // Every page drawn (a report with lazyPages draws the pages not shown yet).
    const PreparedReport& prepared() const;
    // Prepares again (after a page set-up) and shows page 0.
    void refresh();

    int pageCount() const;
    int currentPage() const;
    void setPage(int n);
    double zoom() const { return zoom_; }
    void setZoom(double z);
    void zoomToPageWidth();
    void setTool(Tool t) { tool_ = t; }
    Tool tool() const { return tool_; }
    // Scrolls by dx, dy pixels; to the left / right edge; position of each bar.
    void scrollBy(int dx, int dy);
    void toLeftEdge();
    void toRightEdge();
    int horizontalPosition() const;
    int verticalPosition() const;
    // The next text item holding text (case-blind) after the last found;
    // its page becomes current. False when there is none.
    bool find(const QString& text);

signals:
    void pageChanged(int page);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    static constexpr int kGap = 10;
    double pageTop(int n) const;
    void updateBars();

    // Page n's size, and the report with page n drawn.
    QSizeF pageSize(int n) const;
    const PreparedReport& shown(int n);

    Report* report_ = nullptr;
    PreparedReport prepared_;
    std::unique_ptr<PagedReport> paged_;   // a report with lazyPages
    double zoom_ = 1.0;
    Tool tool_ = Tool::Drag;
    QPoint dragFrom_;
    int lastPage_ = -1;
    int foundPage_ = 0, foundItem_ = -1;
    std::vector<double> tops_;   // each page's top at the zoom, then the end below the last
};

} // namespace report
