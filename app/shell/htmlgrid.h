#pragma once
// THtmlGrid: a string grid whose cells hold mini-HTML (platform/richtext),
// with clickable anchors, a hover row colour and per-row colours.
#include "platform/richtext/richtext.h"

#include <QColor>
#include <QHash>
#include <QStyledItemDelegate>
#include <QTableWidget>

class THtmlGrid : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int MarkupRole = Qt::UserRole + 1;   // the cell's mini-HTML
    static constexpr int RichRole = Qt::UserRole + 2;     // the same as Qt rich text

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

    // The rich text of a cell laid out at its column's width.
    int contentHeight(int row, int col) const;
    // Anchor at a point of the viewport, or "".
    QString anchorAt(const QPoint& viewportPos) const;
    // Heights that fit every visible column's content (at least the default height).
    void fitRowHeights();

signals:
    void anchorClicked(int row, int col, const QString& anchor);

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    // One row per wheel step.
    void wheelEvent(QWheelEvent* e) override;

private:
    richtext::IconList icons_;
    QHash<QString, QString> richCache_;   // mini-HTML -> rich text with these icons
    QColor hoverColor_;
    int hoverRow_ = -1;
};
