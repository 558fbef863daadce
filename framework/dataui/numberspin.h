#pragma once
// The spin boxes of every number field outside the edit panels. They read
// typed and pasted text by the program's one number rule (numbertext): ","
// is the decimal separator, blanks group thousands. A key or paste that makes
// no number is refused with a beep; a fraction typed into a whole-number box
// is refused when the edit ends: the box beeps and goes back to the number it
// held when the edit began.
#include <QDoubleSpinBox>
#include <QSpinBox>

class TWholeSpin : public QSpinBox {
    Q_OBJECT
public:
    explicit TWholeSpin(QWidget* parent = nullptr);

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    int valueFromText(const QString& text) const override;
    void fixup(QString& input) const override;
    void focusInEvent(QFocusEvent* event) override;

private:
    int editStart_ = 0;   // the value when the edit began
};

class TDecimalSpin : public QDoubleSpinBox {
    Q_OBJECT
public:
    using QDoubleSpinBox::QDoubleSpinBox;

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    double valueFromText(const QString& text) const override;
    void fixup(QString& input) const override;
};
