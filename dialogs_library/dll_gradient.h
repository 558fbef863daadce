#pragma once
// Full-form gradient background of the library's dialogs. It keeps itself
// 2 pixels inside its parent's client area on every side and stays below the
// parent's other children.
#include <QColor>
#include <QWidget>

class TDllGradient : public QWidget {
    Q_OBJECT
public:
    enum Style {
        gsTopLeft,      // diagonal: colour from in the top-left corner, colour to in the bottom-right
        gsHorizontal1,  // left to right
        gsVertical1,    // top to bottom
        gsVertical2,    // top and bottom edges to the middle
    };

    explicit TDllGradient(QWidget* parent);

    void setColors(const QColor& from, const QColor& to, Style style);
    QColor colorFrom() const { return from_; }
    QColor colorTo() const { return to_; }
    Style style() const { return style_; }

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* ev) override;

private:
    void follow();

    QColor from_ = Qt::white;
    QColor to_ = Qt::white;
    Style style_ = gsTopLeft;
};
