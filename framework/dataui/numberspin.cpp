#include "framework/dataui/numberspin.h"

#include "framework/util/numbertext.h"

#include <QApplication>

namespace {

// The text of a box without its prefix and suffix.
QString bare(const QString& prefix, const QString& suffix, const QString& text)
{
    QString t = text;
    if (!prefix.isEmpty() && t.startsWith(prefix)) t.remove(0, prefix.size());
    if (!suffix.isEmpty() && t.endsWith(suffix)) t.chop(suffix.size());
    return t.trimmed();
}

// Where a number stands against the box's limits: a value that typing on can
// still bring into them is unfinished, one beyond them for good is refused.
QValidator::State ranged(double v, double min, double max)
{
    if (v >= min && v <= max) return QValidator::Acceptable;
    if ((v > max && max >= 0) || (v < min && min <= 0)) return QValidator::Invalid;
    return QValidator::Intermediate;
}

QValidator::State refused()
{
    QApplication::beep();
    return QValidator::Invalid;
}

} // namespace

TWholeSpin::TWholeSpin(QWidget* parent) : QSpinBox(parent)
{
    editStart_ = value();
    connect(this, &QSpinBox::valueChanged, this, [this](int v) {
        if (!hasFocus()) editStart_ = v;
    });
    connect(this, &QAbstractSpinBox::editingFinished, this, [this] { editStart_ = value(); });
}

void TWholeSpin::focusInEvent(QFocusEvent* event)
{
    editStart_ = value();
    QSpinBox::focusInEvent(event);
}

QValidator::State TWholeSpin::validate(QString& input, int&) const
{
    const QString t = bare(prefix(), suffix(), input);
    if (t.startsWith(u'-') && minimum() >= 0) return refused();   // no sign where no number is below 0
    if (numbertext::unfinished(t)) return QValidator::Intermediate;
    if (const std::optional<qint64> v = numbertext::whole(t)) {
        const QValidator::State s = ranged(double(*v), minimum(), maximum());
        return s == QValidator::Invalid ? refused() : s;
    }
    // A decimal is shown as typed but never taken as a whole number.
    if (numbertext::decimal(t)) return QValidator::Intermediate;
    return refused();
}

int TWholeSpin::valueFromText(const QString& text) const
{
    const std::optional<qint64> v = numbertext::whole(bare(prefix(), suffix(), text));
    return v ? int(*v) : value();
}

void TWholeSpin::fixup(QString& input) const
{
    const QString t = bare(prefix(), suffix(), input);
    if (numbertext::whole(t) || !numbertext::decimal(t)) return;
    QApplication::beep();
    input = prefix() + textFromValue(editStart_) + suffix();
}

QValidator::State TDecimalSpin::validate(QString& input, int&) const
{
    const QString t = bare(prefix(), suffix(), input);
    if (t.startsWith(u'-') && minimum() >= 0) return refused();   // no sign where no number is below 0
    if (numbertext::unfinished(t)) return QValidator::Intermediate;
    const std::optional<double> v = numbertext::decimal(t);
    if (!v || numbertext::decimalsOf(t) > decimals()) return refused();
    const QValidator::State s = ranged(*v, minimum(), maximum());
    return s == QValidator::Invalid ? refused() : s;
}

double TDecimalSpin::valueFromText(const QString& text) const
{
    return numbertext::decimal(bare(prefix(), suffix(), text)).value_or(value());
}

void TDecimalSpin::fixup(QString&) const {}
