#pragma once
// TVXDBGrid: the data grid of every register, pane and list window, a
// QTableView over a DataSetModel. One common look (SetStyl), one-call column
// set-ups by field name (text, check box, icon, value list, date or time),
// sort buttons on chosen titles and the ORDER BY text of the grid's sort.
//
// Cursor: the data set's current row is the grid's current row. Code moves
// the data set and the grid follows; a click, a key or the wheel moves the
// data set. While the data set's controls are disabled the grid neither
// follows nor moves it, and shows the cursor's row when they are enabled.
// DisablePosition() freezes the visual row: the grid ignores the cursor until
// EnablePosition(), which shows the cursor's row on the same line of the
// window as it was when frozen.
//
// Order fields: comma-separated items, each a column's field name (case-blind,
// or a name the caller accepts) followed by nothing, " ASC" or " DESC"; a text
// with any other item gives no sort. The text is read again when the columns
// change, so it may be set before the data set is open. GetOrderString() turns the first item
// into SQL: a text column "order by upper(n)" or "order by upper(n ) DESC", a
// number or date-time "order by n" or "order by n DESC"; no sort gives "".
//
// Wheel: each notch (120 of angle delta, smaller deltas accumulated) moves the
// cursor by the grid's wheel rows; pixel deltas move one row per row height.
// SetStyl sets the wheel rows from DefaultWheelRows, a setting of each
// deliverable.
#include "framework/dataui/datasetmodel.h"

#include <QFlags>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <functional>
#include <memory>

namespace tdb { class DataSet; }

class TVXDBGrid : public QTableView {
    Q_OBJECT
public:
    enum Option {
        Titles = 0x1,
        Indicator = 0x2,
        ColumnResize = 0x4,
        ColLines = 0x8,
        RowLines = 0x10,
        Tabs = 0x20,             // Tab moves between cells
        RowSelect = 0x40,
        RowScroll = 0x80,        // the scroll bar moves by whole rows
        Editing = 0x100,         // kept in the set only: cells are never edited in the grid
        TitleButtons = 0x200,
        AutoSortMarker = 0x400,
    };
    Q_DECLARE_FLAGS(Options, Option)

    struct OrderItem {
        QString field;
        bool descending = false;
        bool operator==(const OrderItem& o) const = default;
    };

    // Owner's cell drawing: may change the option (colours) and calls
    // DefaultDrawColumnCell(), or paints the cell itself.
    using DrawColumnCellHandler = std::function<void(QPainter* p, QStyleOptionViewItem& option, const QModelIndex& index)>;
    // Asked before a column moves (visual positions); false keeps it in place.
    using ColumnMovingHandler = std::function<bool(int from, int to)>;

    // Rows per wheel notch in this deliverable's grids.
    static int DefaultWheelRows;

    explicit TVXDBGrid(QWidget* parent = nullptr);
    ~TVXDBGrid() override;

    // The grid's data: a model of its own over ds (nullptr detaches).
    void setDataSet(tdb::DataSet* ds);
    // The grid's data through a model of the caller's (not owned); when that
    // model is destroyed the grid shows an empty one of its own.
    void setDataModel(DataSetModel* model);
    tdb::DataSet* dataSet() const;
    DataSetModel* dataModel() const { return model_; }

    // The operations of the grid.
    void SetStyl(quint8 Styl, bool Draw_header);
    void Column_As_string(const QString& fName, const QString& caption, int cwidth, int min, int max);
    void Column_As_CheckBox(const QString& fName, const QString& fCaption, int cwidth, bool asMark, qint32 cl);
    void Column_as_ico(const QString& fName, const QString& caption, const richtext::IconList& il, int cwidth);
    void Column_as_DT(const QString& fName, const QString& caption, const QString& zformat, int cwidth);
    void Column_as_list(const QString& fName, const QString& caption, const QString& l1, const QString& l2, int cwidth);
    void Column_Visible(const QString& fName, bool v);
    void UseOrders(const QStringList& fields);
    QString GetOrderString() const;
    void ColumnCUNCollaps();
    void ColumnResizeEnable() { setOptions(options_ | ColumnResize); }
    void ColumnResizeDisable() { setOptions(options_ & ~Options(ColumnResize)); }
    void SetDrawHeader();
    void XdbgridDrawCellHeader(QPainter* p, QStyleOptionViewItem& option, const QModelIndex& index);
    void DefaultDrawColumnCell(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    // Sort state.
    QList<OrderItem> ParseOrderFields(const QString& text, const QStringList& extraNames = {}) const;
    QString orderFields() const;
    void setOrderFields(const QString& text, const QStringList& extraNames = {});
    QList<OrderItem> orderItems() const { return order_; }

    // Columns by field name (case-blind); unknown names do nothing.
    void setColumns(const QStringList& fields) { model_->setColumns(fields); }
    int columnIndex(const QString& field) const { return model_->columnOf(field); }
    void updateColumn(const QString& field, const std::function<void(GridColumn&)>& change);
    void setColumnExpandCols(const QString& field, int count);
    int columnWidth(const QString& field) const;
    void setColumnWidth(const QString& field, int width);
    int columnPosition(const QString& field) const;       // visual position; -1 when absent
    void setColumnPosition(const QString& field, int position);
    bool isColumnVisible(const QString& field) const;
    QStringList columnFields() const;                     // in visual order
    using QTableView::columnWidth;
    using QTableView::setColumnWidth;

    // Look and behaviour.
    Options options() const { return options_; }
    void setOptions(Options o);
    void setRowSpacing(int dataRowSpace, int headerRowSpace, int titleColumnMargin, int titleRowSpace);
    int dataRowSpace() const { return dataRowSpace_; }
    int headerRowSpace() const { return headerRowSpace_; }
    int titleColumnMargin() const { return titleColumnMargin_; }
    int titleRowSpace() const { return titleRowSpace_; }
    int rowHeight() const;
    QColor fixedColor() const { return fixedColor_; }
    void setFixedColor(const QColor& c);
    QColor lineColor() const { return lineColor_; }
    void setLineColor(const QColor& c);
    bool showHints() const { return showHints_; }
    void setShowHints(bool on) { showHints_ = on; }
    int wheelRows() const { return wheelRows_; }
    void setWheelRows(int rows) { wheelRows_ = qMax(1, rows); }
    void setDrawColumnCellHandler(DrawColumnCellHandler h);
    bool hasDrawColumnCellHandler() const { return bool(drawHandler_); }
    void setColumnMovingHandler(ColumnMovingHandler h) { movingHandler_ = std::move(h); }

    // Frozen visual row (nested calls count).
    void DisablePosition();
    void EnablePosition();
    bool positionDisabled() const { return frozen_ > 0; }

signals:
    void orderChanged();                     // a title click changed the sort
    void titleClick(const QString& field);   // a click on a title button

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    friend class GridDelegate;
    void attachModel(DataSetModel* model, bool owned);
    void followCursor();
    void applyColumns();
    void applyColumn(int c);
    // The width column c's date, time or date-time text needs in the grid's
    // font (bold rows included); 0 for any other column.
    int dateTextWidth(int c) const;
    // The least width column c is drawn with: its heading's and its date's.
    int contentWidth(int c) const;
    // Columns narrower than their content widened (the data set's fields are
    // known once it is open).
    void widenToContent();
    void applyRowHeights();
    void updateSortIndicator();
    void onTitleClicked(int section);
    void onSectionMoved(int logical, int from, int to);
    void onSectionResized(int logical, int oldSize, int newSize);
    bool inputBlocked() const;
    bool collapsedByGroup(int c) const;
    int pageRows() const;
    bool isTextColumn(int c) const;

    std::unique_ptr<class CellTextCache[]> textCache_;   // normal and bold text
    std::unique_ptr<class TextBands> bands_;             // cut text during a paint event
    DataSetModel* model_ = nullptr;
    QStyle* style_ = nullptr;
    QMetaObject::Connection cursorLink_, resetLink_, modelGone_, orderLink_, widthLink_;
    bool ownsModel_ = true;
    Options options_;
    QList<OrderItem> order_;
    QString orderText_;          // read again against new columns
    QStringList orderExtras_;
    int dataRowSpace_ = 0, headerRowSpace_ = 0, titleColumnMargin_ = 2, titleRowSpace_ = 0;
    QColor fixedColor_;
    QColor lineColor_;
    bool showHints_ = false;
    int wheelRows_ = 1;
    int wheelAngle_ = 0;     // accumulated angle delta
    int wheelPixels_ = 0;    // accumulated pixel delta
    DrawColumnCellHandler drawHandler_;
    bool headerDrawing_ = false;   // the handler is SetDrawHeader's
    ColumnMovingHandler movingHandler_;
    int following_ = 0;      // the grid is moving its own current index to the cursor
    int applying_ = 0;       // the grid is laying out its columns
    int frozen_ = 0;
    int frozenLine_ = 0;     // line of the window the cursor's row was on
    QColor prefill_;         // colour the window was filled with before its cells, while painting
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TVXDBGrid::Options)
