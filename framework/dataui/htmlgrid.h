#pragma once
// THtmlGrid: a string grid whose cells hold mini-HTML (platform/richtext),
// with clickable anchors, a hover row colour, per-row and per-cell colours,
// row bands, cell comments shown while the pointer rests on a cell, a draw
// hook per cell, an optional fixed header row, plain-text copies for the
// clipboard and printing.
//
// Cells made by setHtml() convert their mini-HTML when their rich text is
// first read (painting, layout, anchors). By default setHtml() reads it at
// once; with lazy rich text on, only the cells that are painted or measured
// are ever converted. A comment is converted when it is shown.
#include "platform/richtext/richtext.h"

#include <QColor>
#include <QHash>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPainter;
class QTextDocument;

class THtmlGrid : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int MarkupRole = Qt::UserRole + 1;   // the cell's mini-HTML
    static constexpr int RichRole = Qt::UserRole + 2;     // the same as Qt rich text
    static constexpr int CommentRole = Qt::UserRole + 3;  // the cell's comment as mini-HTML

    // How print() lays out the grid.
    struct PrintSettings {
        QString title;          // shown centred at the top of every page
        bool borders = true;    // cell borders
        bool centered = false;  // the table centred across the page
        int leftMargin = 0;     // screen pixels before the table when not centred
    };

    explicit THtmlGrid(QWidget* parent = nullptr);
    ~THtmlGrid() override;

    // The pictures of "idx:n" sources.
    void setIcons(const richtext::IconList& icons);
    const richtext::IconList& icons() const { return icons_; }

    void setHoverColor(const QColor& c) { hoverColor_ = c; }
    QColor hoverColor() const { return hoverColor_; }
    int hoverRow() const { return hoverRow_; }

    // Cell text as mini-HTML; a plain integer cell for hidden data.
    void setHtml(int row, int col, const QString& markup);
    QString html(int row, int col) const;
    // A cell holding markup, for setItem(): filled before it is put in, it
    // tells the grid once; its rich text is made when first read.
    QTableWidgetItem* htmlItem(const QString& markup) const;
    void setRowColor(int row, const QColor& color);
    // The background of one cell (an invalid colour: none of its own).
    void setCellColor(int row, int col, const QColor& color);
    QColor cellColor(int row, int col) const;

    // A cell's comment (mini-HTML), shown as a tool tip while the pointer
    // rests on the cell; "" removes it.
    void setComment(int row, int col, const QString& markup);
    QString comment(int row, int col) const;

    // With lazy rich text on, setHtml() only keeps the mini-HTML; a cell is
    // converted when it is first painted or measured.
    void setLazyRichText(bool on) { lazy_ = on; }
    bool lazyRichText() const { return lazy_; }
    // Mini-HTML to rich text with the grid's pictures as data URLs (for any
    // rich-text widget); repeated texts are converted once.
    QString toRich(const QString& markup) const;
    // The same as the cells hold it (RichRole): the pictures as "idx:n"
    // sources, which the grid's documents draw from its icons.
    QString cellRich(const QString& markup) const;
    // Conversions made so far (cells and comments; repeated texts count once).
    int conversions() const { return conversions_; }
    // Cell documents laid out so far: a cell painted, measured or pointed at
    // again at the same width reuses its layout.
    int layouts() const { return layoutCount_; }
    // Cells laid out as lines without a document so far, reused the same way.
    int lineLayouts() const { return lineLayoutCount_; }

    // Called after a body cell is painted, with the cell's rectangle.
    using CellDrawHook = std::function<void(QPainter& p, const QRect& rect, int row, int col)>;
    void setCellDrawHook(CellDrawHook hook);

    // With one fixed row, row 0 is the header: it is drawn above the body at
    // fixedRowHeight(), stays in view while the rows scroll and scrolls
    // sideways with the columns. 0 (the default) or 1.
    void setFixedRows(int n);
    int fixedRows() const { return fixedRows_; }
    void setFixedRowHeight(int h);
    int fixedRowHeight() const { return fixedRowHeight_; }

    // Row bands: rows without a colour of their own alternate between the
    // primary colour (the first row) and the secondary one.
    void setBands(bool on, const QColor& primary = QColor(), const QColor& secondary = Qt::white);
    bool bandsOn() const { return bands_; }
    // The background a row shows under its cells that have no colour of their own.
    QColor bandColor(int row) const;

    // The rich text of a cell laid out at its column's width.
    int contentHeight(int row, int col) const;
    // Anchor at a point of the viewport, or "".
    QString anchorAt(const QPoint& viewportPos) const;
    // Heights that fit every visible column's content (at least the default height).
    void fitRowHeights();

    // A cell's text without markup (pictures dropped, hard blanks as blanks).
    QString plainText(int row, int col) const;
    // The whole grid as plain text: cells by tabs, rows by line breaks,
    // trailing empty rows left out.
    QString plainTextAll() const;
    // Ctrl+C (and Ctrl+Insert) put the selected cells, as plain text, on the clipboard.
    void setClipboardShortcuts(bool on) { clipboardShortcuts_ = on; }
    bool clipboardShortcuts() const { return clipboardShortcuts_; }

    void setPrintSettings(const PrintSettings& s) { print_ = s; }
    const PrintSettings& printSettings() const { return print_; }
    // Prints the rows up to the last one with content, the visible columns at
    // their screen widths scaled to the device, a new page where a row does
    // not fit.
    void print(QPagedPaintDevice* device) const;

signals:
    void anchorClicked(int row, int col, const QString& anchor);

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // One row per wheel step.
    void wheelEvent(QWheelEvent* e) override;
    // The delegate that paints the cells; a subclass with a delegate of its
    // own paints through it.
    QStyledItemDelegate* cellDelegate() const { return cellDelegate_; }

private:
    friend class THtmlGridCell;
    friend class THtmlGridHeader;
    friend class HtmlDelegate;
    struct Layouts;
    class Lines;
    QString convert(const QString& markup, bool iconIndexes) const;
    QString layoutKey(const QString& rich, const QFont& font, int width) const;
    // The document of a cell's rich text laid out at width; kept for later
    // paints and measures until the cache drops it.
    QTextDocument* laidOut(const QString& rich, const QFont& font, int width) const;
    // The same as lines drawn without a document, kept the same way; nullptr
    // when only the document lays the text out.
    const Lines* laidLines(const QString& rich, const QFont& font, int width) const;
    // Plain words that fit the width on one line are drawn by the painter, no document made.
    bool onOneLine(const QString& rich, const QFont& font, int width) const;
    // The height of one line's document in font.
    int lineHeight(const QFont& font) const;
    void drawRich(QPainter* p, const QString& rich, const QFont& font, const QRect& rect) const;
    int lastRowWithContent() const;
    QString selectedPlainText() const;
    QTableWidgetItem* cell(int row, int col);
    void keepHeaderRowHidden();

    richtext::IconList icons_;
    mutable QHash<QString, QString> richCache_[2];   // mini-HTML -> rich text with these icons: data URLs, icon indexes
    std::unique_ptr<Layouts> layouts_;
    mutable int conversions_ = 0;
    mutable int layoutCount_ = 0;
    mutable int lineLayoutCount_ = 0;
    quint64 iconGeneration_ = 0;
    bool lazy_ = false;
    QStyledItemDelegate* cellDelegate_ = nullptr;
    int fixedRows_ = 0;
    int fixedRowHeight_ = 40;
    QColor hoverColor_;
    int hoverRow_ = -1;
    bool bands_ = false;
    QColor bandPrimary_;
    QColor bandSecondary_ = Qt::white;
    bool clipboardShortcuts_ = false;
    PrintSettings print_;
};
