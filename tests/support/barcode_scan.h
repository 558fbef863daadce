#pragma once
// The bar-code dialog answered as a scanner types: the code's characters into
// its box, then Enter.
#include "support/modal_answer.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace testsupport {

inline ModalAnswer scanCode(const QString& code)
{
    return [code](QWidget* w) {
        auto* box = w->findChild<QLineEdit*>(QStringLiteral("Edit1"));
        ASSERT_NE(box, nullptr);
        QTest::keyClicks(box, code);
        QApplication::setActiveWindow(w);
        QTest::keyClick(box, Qt::Key_Return);
    };
}

} // namespace testsupport
