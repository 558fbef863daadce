/*
 * Shows every page of a report in one scrolled column with a fixed gap around pages. tops_ caches
 * each page's top at the current zoom, and every paint, scroll and page lookup reads it.
 * updateBars must therefore run after any change to the pages, the zoom or the viewport. A report
 * with lazyPages is wrapped in PagedReport, which draws pages only when they are painted or
 * searched; otherwise the whole report is prepared at once. pageChanged fires whenever the page at
 * the top of the view changes, through setPage or scrolling.
 */
#include "platform/report/previewwidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace report {

PreviewWidget::PreviewWidget(QWidget* parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("PreviewWidget"));
    // The grey background shows in the gaps between and beside the white pages.
    viewport()->setAutoFillBackground(true);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    viewport()->setPalette(pal);
}

void PreviewWidget::setReport(Report* r)
{
    report_ = r;
    refresh();
}

void PreviewWidget::refresh()
{
    // Only one of the two holders is filled. The other is cleared so that prepared(), pageCount()
    // and pageSize() pick the right one.
    paged_.reset();
    prepared_ = PreparedReport{};
    if (report_ && report_->lazyPages)
        paged_ = std::make_unique<PagedReport>(*report_);
    else if (report_)
        prepared_ = report_->prepare();
    // A new preparation restarts find from the first item.
    foundPage_ = 0;
    foundItem_ = -1;
    // The bars must be rebuilt before setPage, which reads tops_.
    updateBars();
    setPage(0);
    viewport()->update();
}

const PreparedReport& PreviewWidget::prepared() const { return paged_ ? paged_->finished() : prepared_; }

int PreviewWidget::pageCount() const { return paged_ ? paged_->pageCount() : int(prepared_.pages.size()); }

QSizeF PreviewWidget::pageSize(int n) const
{
    // A paged report knows every page's size before drawing it.
    return paged_ ? paged_->current().pages[n].size : prepared_.pages[n].size;
}

const PreparedReport& PreviewWidget::shown(int n) { return paged_ ? paged_->withPage(n) : prepared_; }

double PreviewWidget::pageTop(int n) const
{
    if (tops_.empty())
        return kGap;
    // The index is clamped, so n == pageCount() yields the end below the last page.
    return tops_[size_t(qBound(0, n, int(tops_.size()) - 1))];
}

void PreviewWidget::updateBars()
{
    double w = 0;
    // Example at zoom 1 with two 1122.5-unit pages: tops_ is 10, 1142.5, 2275.
    tops_.assign(1, kGap);
    for (int i = 0; i < pageCount(); ++i) {
        w = qMax(w, pageSize(i).width() * zoom_);
        tops_.push_back(tops_.back() + pageSize(i).height() * zoom_ + kGap);
    }
    const int totalH = int(pageTop(pageCount()));
    const int totalW = int(w) + 2 * kGap;
    horizontalScrollBar()->setRange(0, qMax(0, totalW - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, qMax(0, totalH - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
}

int PreviewWidget::currentPage() const
{
    // The last page whose top lies at or above the view's top.
    const double y = verticalScrollBar()->value() + 1 + kGap;
    // Only page tops are searched, not the trailing end. With the example tops, a scroll of 1132.5
    // gives y = 1143.5, which falls after 1142.5, so the result is page 1.
    const auto end = tops_.begin() + qMin(qsizetype(pageCount()), qsizetype(tops_.size()));
    const auto above = std::upper_bound(tops_.begin(), end, y);
    return above == tops_.begin() ? 0 : int(above - tops_.begin()) - 1;
}

void PreviewWidget::setPage(int n)
{
    if (pageCount() == 0)
        return;
    n = qBound(0, n, pageCount() - 1);
    // The page top lands one gap below the view's top edge.
    verticalScrollBar()->setValue(int(pageTop(n)) - kGap);
    if (n != lastPage_) {
        lastPage_ = n;
        emit pageChanged(n);
    }
    viewport()->update();
}

void PreviewWidget::setZoom(double z)
{
    // The page is read before the zoom changes, so the same page stays at the top afterwards.
    const int page = currentPage();
    zoom_ = qBound(0.1, z, 8.0);
    updateBars();
    setPage(page);
}

void PreviewWidget::zoomToPageWidth()
{
    if (pageCount() == 0)
        return;
    // Fits page 0 between two gaps. For example, a viewport 813 wide and a page 793.7 wide give a
    // zoom of about 0.999.
    setZoom(double(viewport()->width() - 2 * kGap) / pageSize(0).width());
}

void PreviewWidget::scrollBy(int dx, int dy)
{
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx);
    verticalScrollBar()->setValue(verticalScrollBar()->value() + dy);
}

void PreviewWidget::toLeftEdge() { horizontalScrollBar()->setValue(0); }
void PreviewWidget::toRightEdge() { horizontalScrollBar()->setValue(horizontalScrollBar()->maximum()); }
int PreviewWidget::horizontalPosition() const { return horizontalScrollBar()->value(); }
int PreviewWidget::verticalPosition() const { return verticalScrollBar()->value(); }

bool PreviewWidget::find(const QString& text)
{
    if (text.isEmpty())
        return false;
    // The second pass restarts from page 0 after the reset, so the search wraps around once. After
    // a failed search, the next one starts from the beginning.
    for (int pass = 0; pass < 2; ++pass) {
        for (int p = foundPage_; p < pageCount(); ++p) {
            const QList<DrawnItem>& items = prepared().pages[p].items;
            for (int i = (p == foundPage_ ? foundItem_ + 1 : 0); i < items.size(); ++i) {
                if ((items[i].kind == DrawnItem::Kind::Text || items[i].kind == DrawnItem::Kind::RichText) && items[i].text.contains(text, Qt::CaseInsensitive)) {
                    foundPage_ = p;
                    foundItem_ = i;
                    setPage(p);
                    // Scrolls further so the found item, not just its page, sits at the top.
                    verticalScrollBar()->setValue(int(pageTop(p) + items[i].rect.top() * zoom_) - kGap);
                    return true;
                }
            }
        }
        foundPage_ = 0;
        foundItem_ = -1;
    }
    return false;
}

void PreviewWidget::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const int dx = horizontalScrollBar()->value(), dy = verticalScrollBar()->value();
    for (int i = 0; i < pageCount(); ++i) {
        const QSizeF s = pageSize(i) * zoom_;
        const QRectF r(kGap - dx, pageTop(i) - dy, s.width(), s.height());
        // Pages wholly outside the viewport are skipped, so a lazy report draws only pages that
        // come into view.
        if (r.bottom() < 0 || r.top() > viewport()->height())
            continue;
        p.fillRect(r, Qt::white);
        p.save();
        p.translate(r.topLeft());
        // Page coordinates are scaled by the zoom, so at zoom 1 one unit is one pixel.
        shown(i).paint(p, i, zoom_);
        p.restore();
    }
}

void PreviewWidget::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    updateBars();
}

void PreviewWidget::mousePressEvent(QMouseEvent* e)
{
    dragFrom_ = e->pos();
    if (tool_ == Tool::Zoom)
        setZoom(e->button() == Qt::RightButton ? zoom_ / 1.25 : zoom_ * 1.25);
}

void PreviewWidget::mouseMoveEvent(QMouseEvent* e)
{
    if (tool_ != Tool::Drag || !(e->buttons() & Qt::LeftButton))
        return;
    // Scrolls opposite to the mouse movement, so the page follows the cursor.
    const QPoint d = dragFrom_ - e->pos();
    dragFrom_ = e->pos();
    scrollBy(d.x(), d.y());
}

// The offsets are unused because paintEvent reads both bars; the page number is recomputed from
// the new position.
void PreviewWidget::scrollContentsBy(int, int)
{
    const int page = currentPage();
    if (page != lastPage_) {
        lastPage_ = page;
        emit pageChanged(page);
    }
    viewport()->update();
}

} // namespace report
