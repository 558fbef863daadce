#pragma once
// THtmlGrid: a string grid whose cells hold mini-HTML (platform/richtext),
// with clickable anchors, a hover row colour, per-row colours, row bands,
// plain-text copies for the clipboard and printing.
#include "platform/richtext/richtext.h"

#include <QColor>
#include <QHash>
#include <QStyledItemDelegate>
#include <QTableWidget>

class QPagedPaintDevice;

class THtmlGrid : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int MarkupRole = Qt::UserRole + 1;   // the cell's mini-HTML
    static constexpr int RichRole = Qt::UserRole + 2;     // the same as Qt rich text

    // How print() lays out the grid.
    struct PrintSettings {
        QString title;          // shown centred at the top of every page
        bool borders = true;    // cell borders
        bool centered = false;  // the table centred across the page
        int leftMargin = 0;     // screen pixels before the table when not centred
    };

    explicit THtmlGrid(QWidget* parent = nullptr);

    // The pictures of "idx:n" sources.
    void setIcons(const richtext::IconList& icons)
    {
        icons_ = icons;
        richCache_.clear();
    }
    const richtext::IconList& icons() const { return icons_; }

    void setHoverColor(const QColor& c) { hoverColor_ = c; }
    QColor hoverColor() const { return hoverColor_; }
    int hoverRow() const { return hoverRow_; }

    // Cell text as mini-HTML; a plain integer cell for hidden data.
    void setHtml(int row, int col, const QString& markup);
    QString html(int row, int col) const;
    void setRowColor(int row, const QColor& color);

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

private:
    int lastRowWithContent() const;
    QString selectedPlainText() const;

    richtext::IconList icons_;
    QHash<QString, QString> richCache_;   // mini-HTML -> rich text with these icons
    QColor hoverColor_;
    int hoverRow_ = -1;
    bool bands_ = false;
    QColor bandPrimary_;
    QColor bandSecondary_ = Qt::white;
    bool clipboardShortcuts_ = false;
    PrintSettings print_;
};
