/*
 * Builds a fixed-size on-screen keyboard dialog that types into one edit box, and exports it as
 * QDLLtouchkey, which returns the typed text. The constructor lays out four QWERTY rows, a
 * backspace, Shift and space at absolute pixel positions. Every key click goes through press,
 * which picks the plain or shifted text, types it and drops Shift after one shifted letter. Keys
 * that have a sub-key get a popup menu that opens after a 500 ms hold on a timer shared by all
 * keys; heldOpen_ makes the click that ends such a hold type nothing. OK ends with the confirmed
 * tag, while Anuluj and Escape first clear the edit.
 */
#include "dialogs_library/touchkey.h"

#include "dialogs_library/formkit.h"
#include "lrv_api/lrv_exports.h"
#include "dialogs_library/msg_kit.h"
#include "dialogs_library/xiedit.h"
#include "framework/dataui/xibutton.h"

#include <QMenu>
#include <QTimer>

namespace {

// Key cell size in pixels; with kGap one step along a row is 48 px and one row down is 53 px.
constexpr int kKeyW = 46;
constexpr int kKeyH = 51;
constexpr int kGap = 2;

// Sub-keys of the letters that carry them: the Polish letter where there is
// one, otherwise the letter with an acute accent.
QString accentOf(QChar c)
{
    switch (c.unicode()) {
    case u'a': return QStringLiteral("ą");
    case u'c': return QStringLiteral("ć");
    case u'e': return QStringLiteral("ę");
    case u'n': return QStringLiteral("ń");
    case u'o': return QStringLiteral("ó");
    case u'i': return QStringLiteral("í");
    case u'u': return QStringLiteral("ú");
    case u'y': return QStringLiteral("ý");
    // Digits, punctuation and the remaining letters get no sub-key, and the constructor skips
    // addAccent on this empty result.
    default: return {};
    }
}

} // namespace

TLN_DLL_D_TOUCHAN::TLN_DLL_D_TOUCHAN()
{
    setObjectName(QStringLiteral("TLN_DLL_D_TOUCHAN"));
    msg_ToolWindow(this);
    // All buttons are placed by absolute coordinates inside this 711x384 area, including the OK
    // and Anuluj corner positions below.
    setFixedSize(711, 384);
    gradient = new TDllGradient(this);
    dll_SetGradient(gradient, 0);

    Edit1 = new TxiEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(27);
    Edit1->setFont(f);
    Edit1->setGeometry(12, 10, 687, 44);

    // One single-shot timer serves every accented key; addAccent reconnects its timeout to
    // whichever key was pressed last.
    hold_ = new QTimer(this);
    hold_->setSingleShot(true);
    hold_->setInterval(500);

    // QWERTY rows; each row is indented a little more than the one above.
    const QString rows[] = {QStringLiteral("1234567890-"), QStringLiteral("qwertyuiop"),
                            QStringLiteral("asdfghjkl"), QStringLiteral("zxcvbnm,.")};
    int y = 62;
    for (int r = 0; r < 4; ++r) {
        // Each row starts 24 px further right: x is 20, 44, 68 for rows 0 to 2, and row 3 also
        // skips one key and gap (92 + 48 = 140) to leave the cell at x 92 for Shift.
        int x = 20 + r * 24 + (r == 3 ? kKeyW + kGap : 0);
        for (QChar c : rows[r]) {
            const QString lower(c);
            const QString upper = c.isLetter() ? QString(c.toUpper()) : lower;
            addKey(lower, upper, x, y, kKeyW);
            // keys_.last() is the Key that addKey just appended, so the sub-key attaches to this
            // letter's button.
            if (const QString a = accentOf(c); !a.isEmpty()) addAccent(keys_.last(), a);
            x += kKeyW + kGap;
        }
        if (r == 0) {
            // Row 0 has 11 keys, so backspace starts at x = 20 + 11 * 48 = 548 and is two cells
            // wide (94 px); its "\b" value is what type() turns into a backspace.
            TXiButton* back = addKey(QStringLiteral("\b"), QStringLiteral("\b"), x, y, 2 * kKeyW + kGap);
            back->setText(QStringLiteral("←"));
        }
        // After the four rows y is 62 + 4 * 53 = 274, the row the space bar uses.
        y += kKeyH + kGap;
    }
    shift_ = new TXiButton(this);
    shift_->setText(QStringLiteral("Shift"));
    shift_->setFocusPolicy(Qt::NoFocus);
    // Same cell that row 3 left free: x 92, y 62 + 3 * 53 = 221.
    shift_->setGeometry(20 + 3 * 24, 62 + 3 * (kKeyH + kGap), kKeyW, kKeyH);
    // Keys never take focus, so focus is handed back to the edit after every toggle to keep its
    // cursor active.
    connect(shift_, &QAbstractButton::clicked, this, [this] {
        setShift(!shifted_);
        Edit1->setFocus();
    });
    // Space starts at 20 + 96 + 96 = 212 and spans six cells: 6 * 46 + 5 * 2 = 286 px.
    TXiButton* space = addKey(QStringLiteral(" "), QStringLiteral(" "), 20 + 4 * 24 + 2 * (kKeyW + kGap), y,
                              6 * kKeyW + 5 * kGap);
    space->setText(QString());

    XiButton1 = msg_Button(QStringLiteral("OK"), this);
    XiButton2 = msg_Button(QStringLiteral("Anuluj"), this);
    // Anuluj sits 12 px from the right and bottom edges for a 75x25 button, at (624, 347); OK goes
    // 80 px to its left.
    XiButton2->move(711 - 12 - 75, 384 - 12 - 25);
    XiButton1->move(XiButton2->x() - 80, XiButton2->y());
    connect(XiButton1, &QAbstractButton::clicked, this, [this] { endWithTag(dll_TagConfirmed); });
    connect(XiButton2, &QAbstractButton::clicked, this, [this] {
        // The edit is cleared before ending, so the text read after a cancel is empty.
        Edit1->clear();
        endWithTag(0);
    });
    // Escape is "Anuluj": it never hands back what was typed.
    msg_OnKey(this, MsgKey::Escape, [this] { XiButton2->click(); });
}

TXiButton* TLN_DLL_D_TOUCHAN::addKey(const QString& lower, const QString& upper, int x, int y, int w)
{
    auto* b = new TXiButton(this);
    // Object names are key_back, key_space, or key_ followed by the lower-case character.
    b->setObjectName(QStringLiteral("key_") + (lower == u"\b" ? QStringLiteral("back") : lower == u" " ? QStringLiteral("space") : lower));
    b->setText(lower);
    b->setFocusPolicy(Qt::NoFocus);
    b->setGeometry(x, y, w, kKeyH);
    QFont f = b->font();
    f.setPixelSize(18);
    b->setFont(f);
    // The accent starts empty; addAccent fills it for letters that have a sub-key.
    keys_.append(Key{b, lower, upper, QString()});
    connect(b, &QAbstractButton::clicked, this, [this, lower, upper] {
        // The click that ends a hold which opened the sub-key menu only resets the flag, so the
        // base letter is not typed as well.
        if (heldOpen_) {
            heldOpen_ = false;
            return;
        }
        press(lower, upper);
    });
    return b;
}

// A held key (or a right click) opens its sub-key.
void TLN_DLL_D_TOUCHAN::addAccent(Key& key, const QString& accent)
{
    key.accent = accent;
    TXiButton* b = key.button;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("subkeys_") + key.lower);
    QAction* a = menu->addAction(accent);
    // The menu label is refreshed each time it opens, so it shows the upper-case accent while
    // Shift is on.
    connect(menu, &QMenu::aboutToShow, this, [this, a, accent] { a->setText(shifted_ ? accent.toUpper() : accent); });
    connect(a, &QAction::triggered, this, [this, accent] { press(accent, accent.toUpper()); });
    b->setPopupMenu(menu);
    connect(b, &QAbstractButton::pressed, this, [this, b, menu] {
        // Drops the timeout handler of the previously pressed key, so only the key pressed now can
        // open its menu.
        hold_->disconnect();
        connect(hold_, &QTimer::timeout, this, [this, b, menu] {
            // A key released before the timeout does not open the menu.
            if (!b->isDown()) return;
            heldOpen_ = true;
            menu->popup(b->mapToGlobal(QPoint(0, b->height())));
        });
        hold_->start();
    });
    connect(b, &QAbstractButton::released, hold_, &QTimer::stop);
}

void TLN_DLL_D_TOUCHAN::press(const QString& lower, const QString& upper)
{
    type(shifted_ ? upper : lower);
    // Shift stays on for digits and punctuation (lower equals upper) and turns off after one
    // letter or accent.
    if (shifted_ && lower != upper) setShift(false);
    Edit1->setFocus();
}

void TLN_DLL_D_TOUCHAN::type(const QString& text)
{
    if (text == u"\b") Edit1->backspace();
    else Edit1->insert(text);
}

void TLN_DLL_D_TOUCHAN::setShift(bool on)
{
    shifted_ = on;
    shift_->setDown(on);
    // Only single-letter keys are relabelled; backspace, space and digits keep their labels.
    for (const Key& k : keys_)
        if (k.lower.size() == 1 && k.lower.front().isLetter()) k.button->setText(on ? k.upper : k.lower);
}

void TLN_DLL_D_TOUCHAN::setPasswordMode(bool on)
{
    // Only turns masking on; passing false leaves the edit as it is.
    if (on) msg_PasswordMask(Edit1);
}

LRV_EXPORT const char* QDLLtouchkey(TDLL_Params p)
{
    return dll_Guard("QDLLtouchkey", dll_EmptyText(), [&] {
        // p.b[0] selects password mode and p.s[0] holds the window title.
        const bool password = p.b[0];
        return dll_RunForm<TLN_DLL_D_TOUCHAN>(
            [&](TLN_DLL_D_TOUCHAN& f) {
                f.setWindowTitle(dll_PCharToStr(p.s[0]));
                f.setPasswordMode(password);
                dll_CenterOnScreen(&f);
            },
            [&](TLN_DLL_D_TOUCHAN& f, int) {
                QString typed = f.Edit1->text();
                // The text is converted to a C string first, and the QString copy is then wiped.
                const char* result = dll_StrToPChar(typed);
                msg_Wipe(typed);
                return result;
            });
    });
}
