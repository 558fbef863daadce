#include "framework/core/xlndebug.h"

#include "framework/core/ln_qdebug_form.h"
#include "framework/core/lnconfig.h"
#include "framework/util/mytime.h"
#include "framework/core/xlorkanplus.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>

namespace {

TLN_QDEBUG_FORM* debugForm()
{
    if (!LorkanPlus->CFG->A.Use_Debug)
        return nullptr;
    if (!LN_QDEBUG_FORM)
        LN_QDEBUG_FORM = new TLN_QDEBUG_FORM;
    return LN_QDEBUG_FORM;
}

void showIfHidden(TLN_QDEBUG_FORM* f)
{
    if (f->isVisible())
        return;
    if (QGuiApplication::screens().size() > 1)
        f->move(3000, f->y());
    f->show();
}

} // namespace

void TXLNDebug::SMessage(const QString& s, bool aClear) const
{
    TLN_QDEBUG_FORM* f = debugForm();
    if (!f)
        return;
    if (aClear)
        f->AdvMemo1->clear();
    const QString old = f->AdvMemo1->toPlainText();
    f->AdvMemo1->setPlainText(old.isEmpty() ? s : s + QLatin1Char('\n') + old);
    showIfHidden(f);
}

void TXLNDebug::SMessageTime(const QString& s, bool aClear) const
{
    SMessage(Tmytime::TimeText(Tmytime::Now()) + QStringLiteral(">> ") + s, aClear);
}

void TXLNDebug::IncCount(int nr) const
{
    TLN_QDEBUG_FORM* f = debugForm();
    if (!f)
        return;
    if (nr == 1)
        ++f->count1;
    else if (nr == 2)
        ++f->count2;
    else if (nr == 3)
        ++f->count3;
    f->ShowCounters();
    showIfHidden(f);
}

void TXLNDebug::SBMP(const QPixmap& bmp) const
{
    if (TLN_QDEBUG_FORM* f = debugForm())
        f->Image1->setPixmap(bmp);
}
