/*
 * Helpers shared by the message, password and text-entry dialogs: window flags, rich-text labels,
 * styled buttons, key shortcuts, edit masks, wiping of kept text and the fixed layout of an entry
 * form. They hold no state of their own; each call only configures the widgets passed to it.
 */
#include "dialogs_library/msg_kit.h"

#include "dialogs_library/dll_common.h"
#include "framework/dataui/xibutton.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QValidator>

#include <algorithm>


namespace {

class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Upper-cases the input in place and always reports it acceptable, so nothing typed or pasted
    // is ever rejected, only converted.
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

void msg_ToolWindow(QDialog* form)
{
    form->setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
}

QLabel* msg_HtmlLabel(QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::RichText);
    l->setWordWrap(false);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

void msg_SetHtml(QLabel* label, const QString& markup, const richtext::IconList& icons)
{
    label->setText(richtext::toQt(markup, icons));
    // Resizing to sizeHint after each new text keeps the unwrapped label exactly as big as that
    // text.
    label->resize(label->sizeHint());
}

TXiButton* msg_Button(const QString& caption, QWidget* parent)
{
    auto* b = new TXiButton(parent);
    b->setText(caption);
    b->resize(75, 25);
    return b;
}

void msg_OnKey(QWidget* form, MsgKey key, std::function<void()> f)
{
    const QList<int> keys = key == MsgKey::Enter ? QList<int>{Qt::Key_Return, Qt::Key_Enter} : QList<int>{Qt::Key_Escape};
    for (int k : keys) {
        auto* sc = new QShortcut(QKeySequence(k), form);
        // WindowShortcut makes the key fire whichever child of the form has the focus.
        sc->setContext(Qt::WindowShortcut);
        QObject::connect(sc, &QShortcut::activated, form, f);
    }
}

void msg_EntryKeys(TDllForm* form, QLineEdit* edit, QAbstractButton* ok, QAbstractButton* cancel)
{
    QObject::connect(ok, &QAbstractButton::clicked, form, [form] { form->endWithTag(dll_TagConfirmed); });
    QObject::connect(cancel, &QAbstractButton::clicked, form, [form] { form->endWithTag(0); });
    msg_OnKey(form, MsgKey::Enter, [form] { form->endWithTag(1); });
    msg_OnKey(form, MsgKey::Escape, [form, edit] {
        edit->clear();
        form->endWithTag(0);
    });
}

void msg_PasswordMask(QLineEdit* edit)
{
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 35;"));
}

void msg_UpperCase(QLineEdit* edit)
{
    edit->setValidator(new UpperCaseValidator(edit));
}

void msg_Wipe(QString& s)
{
    // The characters are overwritten with zeros before clear, so the text no longer sits in the
    // string's buffer when the string is emptied.
    std::fill(s.begin(), s.end(), QChar(u'\0'));
    s.clear();
}

void msg_LayOutEntry(QWidget* form, QLabel* prompt, QWidget* edit, QWidget* ok, QWidget* cancel, int editWidth)
{
    const int w = editWidth + 22;
    int buttonsTop = 44;
    if (prompt->text().isEmpty()) {
        prompt->hide();
        edit->setGeometry(11, 12, editWidth, 21);
    } else {
        prompt->move(11, 8);
        // The edit sits 8 below the prompt but never above top 30. For example, a prompt 16 high
        // gives editTop 32, buttons at top 65 and a form 105 high.
        const int editTop = std::max(8 + prompt->height() + 8, 30);
        edit->setGeometry(11, editTop, editWidth, 21);
        buttonsTop = editTop + 21 + 12;
    }
    const int h = prompt->isHidden() ? 84 : buttonsTop + 40;
    // The buttons are right-aligned. With editWidth 200 the form is 222 wide, so a 75-wide cancel
    // goes to x 136 and ok to x 56.
    cancel->move(w - 11 - cancel->width(), buttonsTop);
    ok->move(cancel->x() - 5 - ok->width(), buttonsTop);
    form->setFixedSize(w, h);
}
