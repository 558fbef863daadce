#pragma once
// TWrapRowLayout: a row of controls in groups. When the whole row fits the
// width, the groups stand in one row, the spare width between them; when it
// does not, each group takes a row of its own (the first at the left, the
// others at the right), and a group wider than the width wraps within itself.
// Controls keep their preferred width, so no caption is cut. The layout's
// minimum width is its widest group, not the whole row.
#include <QLayout>
#include <QList>

class TWrapRowLayout : public QLayout {
public:
    explicit TWrapRowLayout(QWidget* parent = nullptr);
    ~TWrapRowLayout() override;

    // Ends the current group: the next control starts a new one.
    void addBreak();
    int groupCount() const;
    // Rows the controls take at a width (margins included).
    int rowCount(int width) const;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Entry {
        QLayoutItem* item;
        int group;
    };
    // Lays the controls out in rect (margins excluded), or only measures;
    // returns the height used and the number of rows.
    int arrange(const QRect& rect, bool apply, int* rows = nullptr) const;
    QList<QList<QLayoutItem*>> groups() const;
    int groupWidth(const QList<QLayoutItem*>& group) const;
    static int itemWidth(const QLayoutItem* item);
    static int itemHeight(const QLayoutItem* item);

    QList<Entry> entries_;
    int nextGroup_ = 0;
};
