// The program's spin boxes read typed and pasted numbers by the one number
// rule: "," is the decimal separator, blanks group thousands, other text is
// refused; a fraction never becomes a whole number.
#include "framework/dataui/numberspin.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace {

struct NumberSpin : ::testing::Test {
    std::unique_ptr<QWidget> host;
    TWholeSpin* whole = nullptr;
    TDecimalSpin* decimal = nullptr;
    TDecimalSpin* seconds = nullptr;   // with a unit after the number

    void SetUp() override
    {
        // As the program runs: the C locale, whose group separator is ",".
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::OmitGroupSeparator);
        QLocale::setDefault(c);
        host = std::make_unique<QWidget>();
        auto* lay = new QVBoxLayout(host.get());
        whole = new TWholeSpin(host.get());
        whole->setRange(0, 999999);
        decimal = new TDecimalSpin(host.get());
        decimal->setDecimals(2);
        decimal->setRange(0, 999999);
        seconds = new TDecimalSpin(host.get());
        seconds->setDecimals(2);
        seconds->setRange(0, 99999.99);
        seconds->setSuffix(QStringLiteral(" sec"));
        for (QAbstractSpinBox* b : {static_cast<QAbstractSpinBox*>(whole), static_cast<QAbstractSpinBox*>(decimal),
                                    static_cast<QAbstractSpinBox*>(seconds)})
            lay->addWidget(b);
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    }

    // The box starts at 5 and has the focus; its number is selected.
    static void start(QAbstractSpinBox* box)
    {
        if (auto* w = qobject_cast<QSpinBox*>(box)) w->setValue(5);
        if (auto* d = qobject_cast<QDoubleSpinBox*>(box)) d->setValue(5);
        box->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    }
    static double valueOf(QAbstractSpinBox* box)
    {
        if (auto* w = qobject_cast<QSpinBox*>(box)) return w->value();
        return qobject_cast<QDoubleSpinBox*>(box)->value();
    }
};

} // namespace

TEST_F(NumberSpin, TypedNumbersAreReadAsMeantInEveryKindOfBox)
{
    struct Case {
        const char* text;
        double decimal;   // the decimal boxes' value after Enter, from 5
        double whole;     // the whole-number box's
    };
    const Case cases[] = {
        {"12,5", 12.5, 5},       // a fraction is no whole number: the box keeps 5
        {"1 234,5", 1234.5, 5},
        {"12.5", 12.5, 5},
        {"1,2,3", 1.23, 5},      // the second comma refused
        {"1 234", 1234, 1234},
        {"x7", 7, 7},            // a letter refused
        {"12,345", 12.34, 5},    // no more decimals than the box shows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        for (QAbstractSpinBox* box : {static_cast<QAbstractSpinBox*>(decimal), static_cast<QAbstractSpinBox*>(seconds),
                                      static_cast<QAbstractSpinBox*>(whole)}) {
            start(box);
            QTest::keyClicks(box, QString::fromUtf8(c.text));
            QTest::keyClick(box, Qt::Key_Return);
            EXPECT_DOUBLE_EQ(valueOf(box), box == whole ? c.whole : c.decimal) << box->metaObject()->className();
        }
    }
    // The number is shown again in the box's own form.
    start(seconds);
    QTest::keyClicks(seconds, QStringLiteral("1 234,5"));
    QTest::keyClick(seconds, Qt::Key_Return);
    EXPECT_EQ(seconds->text(), QStringLiteral("1234.50 sec"));
}

TEST_F(NumberSpin, APasteThatIsNoNumberIsRefusedWhole)
{
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"1 234,50", 1234.5}, {"12,5", 12.5}, {"1,2,3", 5}, {"1.234,5", 5}, {"nan", 5}, {"inf", 5}, {"1e3", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        start(decimal);
        QApplication::clipboard()->setText(QString::fromUtf8(c.text));
        QTest::keyClick(decimal, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(decimal, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(decimal->value(), c.value);
    }
}
