#pragma once
// The library's own edit control: flat, with a colour style for its normal and
// its focused look.
#include <QColor>
#include <QLineEdit>

#include <cstdint>

class TxiEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TxiEdit(QWidget* parent = nullptr);

    // Styles 0-7 (colours below); any other number keeps the colours it had.
    void setstyl(uint8_t styl);
    uint8_t styl() const { return fstyl; }

    QColor color() const { return fcolor; }
    QColor colorEnter() const { return fcolorenter; }
    QColor fontColor() const { return ffontcolor; }
    QColor fontColorEnter() const { return ffontcolorenter; }

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void paintColors(const QColor& back, const QColor& font);

    uint8_t fstyl = 0;
    QColor fcolor, fcolorenter, ffontcolor, ffontcolorenter;
};
