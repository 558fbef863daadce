#pragma once
// Reading and driving a library form from a modal answer: children by
// object name, buttons by text or name, the grid by its column titles.
#include "support/modal_answer.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTableView>
#include <gtest/gtest.h>

template <class T>
T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Clicks the visible button whose text or object name is textOrName.
inline void press(QWidget* w, const QString& textOrName)
{
    for (auto* b : w->findChildren<QAbstractButton*>())
        if ((b->objectName() == textOrName || b->text() == textOrName) && b->isVisibleTo(w)) {
            b->click();
            return;
        }
    ADD_FAILURE() << "no button " << textOrName.toStdString();
}

// The next message window's text kept, then its button clicked.
inline testsupport::ModalAnswer messageText(QStringList* texts, const QString& button)
{
    return [texts, button](QWidget* w) {
        auto* l = w->findChild<QLabel*>(QStringLiteral("HTMLabel1"));
        texts->append(l ? l->text() : QString());
        press(w, button);
    };
}

// The new-password dialog answered with text typed twice.
inline testsupport::ModalAnswer newPasswordTwice(const QString& text)
{
    return [text](QWidget* w) {
        child<QLineEdit>(w, "xiEdit1")->setText(text);
        child<QLineEdit>(w, "xiEdit2")->setText(text);
        press(w, QStringLiteral("OK"));
    };
}

// The column whose title is title; -1 when none.
inline int columnTitled(QTableView* g, const QString& title)
{
    for (int c = 0; c < g->model()->columnCount(); ++c)
        if (g->model()->headerData(c, Qt::Horizontal).toString() == title)
            return c;
    return -1;
}

// The texts of a column, every row fetched.
inline QStringList column(QTableView* g, const QString& title)
{
    QAbstractItemModel* m = g->model();
    while (m->canFetchMore({}))
        m->fetchMore({});
    const int c = columnTitled(g, title);
    QStringList out;
    for (int r = 0; c >= 0 && r < m->rowCount(); ++r)
        out << m->index(r, c).data().toString();
    return out;
}
