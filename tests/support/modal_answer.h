#pragma once
// The one seam through which tests answer modal windows: an answer is queued
// and runs as soon as the next modal window is shown (an event, never a sleep).
#include <QStringList>
#include <QWidget>
#include <functional>

namespace testsupport {

using ModalAnswer = std::function<void(QWidget* modal)>;

// Queue an answer for the next modal window that is shown. Answers are used in order.
void answerNextModal(ModalAnswer answer);
// Answers still waiting (a test can check that every expected dialog appeared).
int pendingModalAnswers();
// Drop waiting answers.
void clearModalAnswers();

// Common answers.
ModalAnswer acceptModal();   // QDialog::accept(), or close() for other windows
ModalAnswer rejectModal();   // QDialog::reject(), or close()
// Clicks the first visible child button (QAbstractButton) whose text equals `text`.
ModalAnswer clickButton(const QString& text);
// answer, run once the modal window's own loop runs: for windows that run
// pending events while they show (a register's first activation does), so
// the answer's zero-delay turn comes before their loop exists. Wrap it when
// queueing, before the window opens: the loop level then is the opener's.
ModalAnswer inItsOwnLoop(ModalAnswer answer);
// Makes the first cell showing `text` current in the window's table (a
// picker's list), then clicks `button`; an empty text clicks "Anuluj".
ModalAnswer pickRow(const QString& text, const QString& button = QStringLiteral("OK"));
// Appends the texts of all the window's labels, as one text, to *seen, then clicks `button`.
ModalAnswer recordTexts(QStringList* seen, const QString& button = QStringLiteral("OK"));

} // namespace testsupport
