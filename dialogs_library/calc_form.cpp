/*
 * Builds the calculator window that both calculator forms share: a large bold display label and
 * key buttons whose clicks run an action on the CalcEntry engine and then redraw the display. The
 * constructor installs an engine that shows 0 until start() swaps in the run's engine. Subclasses
 * lay out their keys with addCommonKeys, the ±1 keys and addCloseKeys, and extend the keyboard
 * through calcKey.
 */
#include "dialogs_library/calc_form.h"

#include "dialogs_library/dll_messages.h"
#include "dialogs_library/msg_kit.h"
#include "platform/richtext/richtext.h"
#include "framework/dataui/xibutton.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <algorithm>
#include <limits>

TCalcForm::TCalcForm(const char* formName) : m_engine(std::make_unique<calclogic::CalcEntry>(0, false))
{
    setObjectName(QLatin1String(formName));
    setWindowFlag(Qt::Tool);
    gradient = new TDllGradient(this);
    Entry = new QLabel(this);
    Entry->setObjectName(QStringLiteral("Entry"));
    Entry->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Entry->setFrameShape(QFrame::Panel);
    Entry->setFrameShadow(QFrame::Sunken);
    Entry->setAutoFillBackground(true);
    QFont f = Entry->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    Entry->setFont(f);
    refresh();
}

void TCalcForm::start(std::unique_ptr<calclogic::CalcEntry> engine)
{
    m_engine = std::move(engine);
    // m_dot is null until addCommonKeys has run, so this check is skipped while the keys do not
    // exist yet.
    if (m_dot)
        m_dot->setEnabled(!m_engine->integerMode());
    refresh();
}

void TCalcForm::refresh() { Entry->setText(m_engine->display()); }

TXiButton* TCalcForm::key(const QString& caption, std::function<void()> action)
{
    TXiButton* b = msg_Button(caption, this);
    b->setstyl(2);
    // Keys go to the form, not to a focused button.
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumSize(36, 32);
    connect(b, &QAbstractButton::clicked, this, [this, action] {
        action();
        refresh();
    });
    return b;
}

void TCalcForm::addCommonKeys(QGridLayout* grid, int row)
{
    // Digits 7 8 9 / 4 5 6 / 1 2 3 / 0 . - / +
    for (int d = 1; d <= 9; ++d) {
        TXiButton* b = key(QString::number(d), [this, d] { m_engine->digit(d); });
        b->setProperty("Tag", d);
        // (9 - d) / 3 and (d - 1) % 3 give keypad order: 7 goes to row+0, column 0, and 3 goes to
        // row+2, column 2.
        grid->addWidget(b, row + (9 - d) / 3, (d - 1) % 3);
    }
    TXiButton* zero = key(QStringLiteral("0"), [this] { m_engine->digit(0); });
    zero->setProperty("Tag", 0);
    grid->addWidget(zero, row + 3, 0);
    m_dot = key(QStringLiteral("."), [this] { m_engine->dot(); });
    grid->addWidget(m_dot, row + 3, 1);
    grid->addWidget(key(QStringLiteral("- / +"), [this] { m_engine->toggleSign(); }), row + 3, 2);
}

TXiButton* TCalcForm::plusOneKey()
{
    return key(QStringLiteral("+1"), [this] { m_engine->plusOne(); });
}

TXiButton* TCalcForm::minusOneKey()
{
    return key(QStringLiteral("-1"), [this] { m_engine->minusOne(); });
}

void TCalcForm::addCloseKeys(QGridLayout* grid, int row)
{
    TXiButton* ok = key(QStringLiteral("OK"), [this] {
        m_engine->confirm();
        endWithTag(dll_TagConfirmed);
    });
    grid->addWidget(ok, row, 0, 1, 2);
    grid->addWidget(key(QStringLiteral("Anuluj"), [this] { endWithTag(0); }), row, 2, 1, 2);
}

void TCalcForm::keyPressEvent(QKeyEvent* e)
{
    const QString t = e->text();
    // Only ASCII digits pass here; a digit from another script would satisfy isDigit but give a
    // wrong number from unicode() - '0'.
    if (t.size() == 1 && t[0].isDigit() && t[0].unicode() < 128) {
        m_engine->digit(t[0].unicode() - '0');
    } else if (t == QLatin1String(".") || t == QLatin1String(",")) {   // a typed comma is the decimal separator too
        m_engine->dot();
    } else if (!calcKey(e)) {
        TDllForm::keyPressEvent(e);
        return;
    }
    refresh();
}

void calc_ReportError(const char* what)
{
    // A null message becomes an empty text, which is escaped before it joins the prefix.
    const QString message = what ? QString::fromUtf8(what) : QString();
    dll_Message(4, QStringLiteral("Error in Vdialog1DLL: ") + richtext::escape(message));
}

int32_t calc_IntStart(int64_t v)
{
    // Values out of the 32-bit range are pinned to its ends, so 5000000000 gives 2147483647.
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
