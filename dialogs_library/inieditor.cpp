/*
 * Shows one INI file in a memo with INI colouring and, unless read-only, lets the user edit and
 * save it. Build loads the file through TIniMemoText, so key values appear masked, and it locks
 * the memo when the file cannot be read. okClicked saves through the same object, which puts the
 * stored key values back in place of the mask. The export builds the form, moves the cursor just
 * above OK and returns the tag: 1 after OK and 0 after Anuluj.
 */
#include "dialogs_library/inieditor.h"

#include "dialogs_library/dll_common.h"
#include "dialogs_library/dll_messages.h"
#include "dialogs_library/formkit.h"
#include "dialogs_library/msg_kit.h"
#include "framework/dataui/xibutton.h"
#include "dialogs_library/inihighlighter.h"
#include "lrv_api/lrv_exports.h"

#include "platform/richtext/richtext.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TLN_DLL_D_IniEdit::TLN_DLL_D_IniEdit()
{
    setObjectName(QStringLiteral("TLN_DLL_D_IniEdit"));
    resize(736, 504);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    // The gradient gets its scheme, 0, in Build.
    gradient = new TDllGradient(this);

    HTMLabel1 = new QLabel(this);
    HTMLabel1->setObjectName(QStringLiteral("HTMLabel1"));
    HTMLabel1->setTextFormat(Qt::RichText);
    HTMLabel1->setWordWrap(true);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // The path line is for display only; it holds either the path or the not-found message.
    Edit1->setReadOnly(true);
    AdvMemo1 = new QPlainTextEdit(this);
    AdvMemo1->setObjectName(QStringLiteral("AdvMemo1"));
    AdvMemo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The 11-point base font matches the size that the highlighter gives the "=" sign.
    AdvMemo1->setFont(TIniHighlighter::memoFont(11));
    AdvMemo1->setReadOnly(true);
    // The highlighter is parented to the memo's document, so no pointer to it is kept; this Look
    // gives 13-point bold sections and red numbers.
    new TIniHighlighter(AdvMemo1->document(), TIniHighlighter::Look{13, true, Qt::red});

    auto* ok = ok_ = msg_Button(QStringLiteral("OK"), this);
    auto* cancel = msg_Button(QStringLiteral("Anuluj"), this);
    connect(ok, &QAbstractButton::clicked, this, &TLN_DLL_D_IniEdit::okClicked);
    connect(cancel, &QAbstractButton::clicked, this, [this] { endWithTag(0); });
    // Every change of text sets edch, including setPlainText in Build, which is why Build clears
    // it again afterwards.
    connect(AdvMemo1, &QPlainTextEdit::textChanged, this, [this] { edch = true; });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(8, 8, 8, 8);
    lay->addWidget(HTMLabel1);
    lay->addWidget(Edit1);
    // Stretch factor 1 gives the memo all the spare height.
    lay->addWidget(AdvMemo1, 1);
    lay->addLayout(buttons);
}

void TLN_DLL_D_IniEdit::Build(const QString& info, const QString& caption, const QString& fileName, bool readOnly)
{
    dll_SetGradient(gradient, 0);
    HTMLabel1->setText(richtext::toQt(info));
    // An empty caption is shown as "?".
    setWindowTitle(caption.isEmpty() ? QStringLiteral("?") : caption);
    inifilename = fileName;
    readOnly_ = readOnly;

    // The isFile check keeps directories and missing paths away from load; loaded_ stays false for
    // them, and that also blocks saving in okClicked.
    loaded_ = QFileInfo(fileName).isFile() && text_.load(fileName);
    if (loaded_) {
        AdvMemo1->setPlainText(text_.text());
        Edit1->setText(fileName);
        AdvMemo1->setReadOnly(readOnly);
    } else {
        // A missing file leaves the memo empty and read-only whatever readOnly asked for.
        Edit1->setText(QStringLiteral("Nie znaleziono pliku [ ") + fileName + QStringLiteral(" ]"));
        AdvMemo1->clear();
        AdvMemo1->setReadOnly(true);
    }
    // This must come after setPlainText, whose textChanged signal would otherwise mark the text as
    // edited before the user types anything.
    edch = false;
    // Activating the layout places the widgets now, before the form is shown, so that cursorPoint
    // reads the real position of OK.
    layout()->activate();
    dll_CenterOnScreen(this);
}

void TLN_DLL_D_IniEdit::okClicked()
{
    // Saving needs all four conditions; answering No skips the save but still closes with tag 1.
    if (edch && loaded_ && !readOnly_ && dll_YesNo(QStringLiteral("Zapisać zmiany w pliku ini ?"))) {
        QString error;
        // On a failed write the message is shown and the dialog stays open, so the user's edits
        // are kept.
        if (!text_.save(inifilename, AdvMemo1->toPlainText(), &error)) {
            dll_WriteFailed(inifilename, error);
            return;
        }
        edch = false;
    }
    endWithTag(1);
}

QPoint TLN_DLL_D_IniEdit::cursorPoint() const
{
    // OK's top-left corner is mapped into form coordinates; if OK's top is at y 470, the point is
    // (10, 460).
    return QPoint(10, ok_->mapTo(this, QPoint(0, 0)).y() - 10);
}

LRV_EXPORT int32_t QDLLinieditor(TDLL_Params p)
{
    // Slots: s[0] is the info HTML, s[1] the caption, s[2] the file path and b[0] the read-only
    // flag.
    return dll_Guard("QDLLinieditor", int32_t(0), [&] {
        return dll_RunForm<TLN_DLL_D_IniEdit>(
            [&](TLN_DLL_D_IniEdit& f) {
                f.Build(dll_PCharToStr(p.s[0]), dll_PCharToStr(p.s[1]), dll_PCharToStr(p.s[2]), p.b[0]);
                const QPoint c = f.cursorPoint();
                dll_CursorToForm(&f, c.x(), c.y());
            },
            [](TLN_DLL_D_IniEdit&, int tag) { return int32_t(tag); });
    });
}
