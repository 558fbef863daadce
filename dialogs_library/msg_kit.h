#pragma once
// Pieces the message, password and text-entry dialogs share.
#include "platform/richtext/richtext.h"

#include <QString>

#include <functional>

class QAbstractButton;
class QDialog;
class TDllForm;
class QLabel;
class QLineEdit;
class QWidget;
class TXiButton;

// Tool window look of these dialogs.
void msg_ToolWindow(QDialog* form);
// A label of the system's mini-HTML that sizes itself to its text.
QLabel* msg_HtmlLabel(QWidget* parent);
void msg_SetHtml(QLabel* label, const QString& markup, const richtext::IconList& icons = {});
// The dialogs' styled button, 75 x 25.
TXiButton* msg_Button(const QString& caption, QWidget* parent);
// Runs f on Enter (both Return and the keypad's Enter) or on Escape wherever
// the focus is on the form.
enum class MsgKey { Enter, Escape };
void msg_OnKey(QWidget* form, MsgKey key, std::function<void()> f);
// Keys of the text-entry dialogs: ok confirms (Tag 10), Enter too (Tag 1);
// cancel cancels; Escape clears the edit and cancels.
void msg_EntryKeys(TDllForm* form, QLineEdit* edit, QAbstractButton* ok, QAbstractButton* cancel);
// One "#" shown per character.
void msg_PasswordMask(QLineEdit* edit);
// Every character typed or pasted becomes upper case.
void msg_UpperCase(QLineEdit* edit);
// Overwrites the characters of a kept text before it is dropped. A password
// returned through dll_StrToPChar is overwritten when the next export begins.
void msg_Wipe(QString& s);

// Lays out a prompt (hidden when empty), an edit editWidth wide and the
// buttons under it; the form is the edit width + 22 wide. Without a prompt the
// buttons stand at top 44 and the form is 84 high.
void msg_LayOutEntry(QWidget* form, QLabel* prompt, QWidget* edit, QWidget* ok, QWidget* cancel, int editWidth);
