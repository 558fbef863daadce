/*
 * Declares the memo editor dialog, which hands back the edited text and an OK/cancel code in Tag.
 */
#pragma once
// Memo editor window of the dialog service.
#include <QDialog>

class QPlainTextEdit;

class TLN_D_ADVMemoEdit : public QDialog {
    Q_OBJECT
public:
    TLN_D_ADVMemoEdit(const QString& text, const QString& caption, QWidget* parent = nullptr);

    QString text() const;
    QPlainTextEdit* AdvMemo1() const { return memo_; }
    // 10 after OK; 0 after Anuluj or any other way of closing.
    int Tag = 0;

private:
    QPlainTextEdit* memo_;
};
