/*
 * Answers modal windows from a queue. answerNextModal pushes answers onto a deque held by one
 * application-wide event filter, which is created and installed on first use. Each Show event of a
 * modal top-level window pops the front answer and schedules it with a zero-delay timer. The
 * remaining functions build answers: accept, reject, click a button by text, pick a table row, or
 * record label texts. inItsOwnLoop re-posts an answer until the event loop is deeper than it was
 * when the answer was wrapped. A failed lookup adds a non-fatal GoogleTest failure, and the answer
 * still closes the window or clicks a button.
 */
#include "support/modal_answer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <deque>
#include <gtest/gtest.h>

namespace testsupport {

namespace {

class ModalWatcher : public QObject {
public:
    std::deque<ModalAnswer> answers;

    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        if (ev->type() == QEvent::Show && obj->isWidgetType()) {
            auto* w = static_cast<QWidget*>(obj);
            // Only modal top-level windows take an answer, one per Show, in queue order; with the
            // queue empty, windows show unanswered.
            if (w->isWindow() && w->isModal() && !answers.empty()) {
                ModalAnswer a = std::move(answers.front());
                answers.pop_front();
                // The guard drops the answer if the window is deleted before the zero-delay timer
                // fires.
                QPointer<QWidget> p(w);
                // Answer once the modal loop runs.
                QTimer::singleShot(0, w, [p, a]() { if (p) a(p); });
            }
        }
        // Never swallows the event, so the window still shows normally.
        return false;
    }
};

ModalWatcher* watcher()
{
    // Built once, on the first queue call, and never deleted; qApp must already exist at that
    // point.
    static ModalWatcher* w = [] {
        auto* m = new ModalWatcher;
        qApp->installEventFilter(m);
        return m;
    }();
    return w;
}

} // namespace

void answerNextModal(ModalAnswer answer) { watcher()->answers.push_back(std::move(answer)); }
int pendingModalAnswers() { return int(watcher()->answers.size()); }
void clearModalAnswers() { watcher()->answers.clear(); }

ModalAnswer acceptModal()
{
    return [](QWidget* w) {
        if (auto* d = qobject_cast<QDialog*>(w)) d->accept(); else w->close();
    };
}

ModalAnswer rejectModal()
{
    return [](QWidget* w) {
        if (auto* d = qobject_cast<QDialog*>(w)) d->reject(); else w->close();
    };
}

ModalAnswer clickButton(const QString& text)
{
    return [text](QWidget* w) {
        for (auto* b : w->findChildren<QAbstractButton*>()) {
            // Only visible buttons count, and the first match in findChildren order wins.
            if (b->isVisible() && b->text() == text) { b->click(); return; }
        }
        // With no such button, the failure is recorded and the window is closed so its modal loop
        // ends.
        ADD_FAILURE_AT(__FILE__, __LINE__) << "no button " << text.toStdString() << " on " << w->objectName().toStdString();
        w->close();
    };
}

namespace {

void runInItsLoop(QWidget* w, int openerLevel, const ModalAnswer& answer)
{
    // E.g. wrapped at level 1 while the window's loop runs at level 2: the answer runs now; at
    // level 1 or lower it is re-posted to the next turn.
    if (QThread::currentThread()->loopLevel() > openerLevel) {
        answer(w);
        return;
    }
    QPointer<QWidget> p(w);
    QTimer::singleShot(0, w, [p, openerLevel, answer] {
        if (p)
            runInItsLoop(p, openerLevel, answer);
    });
}

} // namespace

ModalAnswer inItsOwnLoop(ModalAnswer answer)
{
    // Captured when the answer is wrapped, not when it runs, so wrapping must happen before the
    // window opens.
    const int openerLevel = QThread::currentThread()->loopLevel();
    return [openerLevel, answer = std::move(answer)](QWidget* w) { runInItsLoop(w, openerLevel, answer); };
}

ModalAnswer pickRow(const QString& text, const QString& button)
{
    return [text, button](QWidget* w) {
        // An empty text cancels instead of picking a row.
        if (text.isEmpty()) {
            clickButton(QStringLiteral("Anuluj"))(w);
            return;
        }
        auto* g = w->findChild<QTableView*>();
        QAbstractItemModel* m = g ? g->model() : nullptr;
        bool found = false;
        // Scans row by row, then column by column; the first cell whose display text equals text
        // becomes current.
        for (int row = 0; m && !found && row < m->rowCount(); ++row)
            for (int c = 0; !found && c < m->columnCount(); ++c)
                if (m->index(row, c).data().toString() == text) {
                    g->setCurrentIndex(m->index(row, c));
                    found = true;
                }
        // A missing row is a failure, but the button is still clicked so the window ends.
        if (!found)
            ADD_FAILURE_AT(__FILE__, __LINE__) << "no row " << text.toStdString() << " on " << w->objectName().toStdString();
        clickButton(button)(w);
    };
}

ModalAnswer recordTexts(QStringList* seen, const QString& button)
{
    return [seen, button](QWidget* w) {
        QString all;
        // Label texts are joined with no separator, in findChildren order.
        for (QLabel* l : w->findChildren<QLabel*>())
            all += l->text();
        seen->append(all);
        clickButton(button)(w);
    };
}

} // namespace testsupport
