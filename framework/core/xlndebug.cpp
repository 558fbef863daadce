/*
 * Routes debug output into the debug form. Every public operation first asks debugForm(), which
 * returns null while debugging is off in the configuration and otherwise creates the global form
 * on first use. Text messages are put in front of the form's memo, so the newest block sits on
 * top, and the form is then shown if hidden. LogFIBDataSet formats a data set's statement,
 * parameters and field names into one such block. IncCount bumps one of the form's three counters,
 * and SBMP sets its picture without showing the form.
 */
#include "framework/core/xlndebug.h"

#include "framework/core/ln_qdebug_form.h"
#include "framework/core/lnconfig.h"
#include "framework/util/mytime.h"
#include "framework/core/xlorkanplus.h"
#include "platform/db/dataset.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>

namespace {

// Returns null while Use_Debug is false, so nothing is created and callers must check. Otherwise
// it creates the global LN_QDEBUG_FORM once and reuses it.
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
    // With more than one screen the form is pushed to x 3000, keeping its y, before it is shown.
    if (QGuiApplication::screens().size() > 1)
        f->move(3000, f->y());
    f->show();
}

// A parameter's value as the debug text shows it; NULL is empty.
QString valueText(const QVariant& v)
{
    // Checked before the type switch, so a NULL date or number prints as nothing rather than a
    // formatted default.
    if (v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    // Binary values show only their size, e.g. a 2048-byte blob prints as "(2048 B)".
    case QMetaType::QByteArray: return QStringLiteral("(%1 B)").arg(v.toByteArray().size());
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 15);
    default: return v.toString();
    }
}

QString dataSetText(tdb::DataSet& ds, double now)
{
    const tdb::Query& q = ds.query();
    QStringList lines;
    lines << Tmytime::TimeText(now) + QStringLiteral(">> __ component: ") + ds.objectName() + QString(40, u'_');
    lines << QStringLiteral("SQLs:") << q.sql() << QStringLiteral("Params:");
    QStringList named;
    // Unnamed parameters are labelled by 1-based position, e.g. the first prints as "P:1". A named
    // parameter that appears again is listed only at its first position, e.g. :ID at positions 0
    // and 3 gives one "P:ID" line.
    for (int pos = 0; pos < q.paramCount(); ++pos) {
        const QString name = q.paramName(pos);
        if (!name.isEmpty()) {
            if (named.contains(name))
                continue;
            named << name;
        }
        lines << QStringLiteral("P:") + (name.isEmpty() ? QString::number(pos + 1) : name) + QStringLiteral("  V:")
                + valueText(q.param(pos));
    }
    QStringList fields;
    for (int col = 0; col < ds.fieldCount(); ++col)
        fields << ds.fieldName(col);
    lines << QStringLiteral("Fields:") << fields.join(QLatin1Char(',')) << QString(57, u'_');
    return lines.join(QLatin1Char('\n'));
}

} // namespace

void TXLNDebug::LogFIBDataSet(tdb::DataSet& ds, bool aClear) const
{
    if (!debugForm())
        return;
    // The form check comes first so the block is not built at all when debugging is off.
    SMessage(dataSetText(ds, Tmytime::Now()), aClear);
}

void TXLNDebug::SMessage(const QString& s, bool aClear) const
{
    TLN_QDEBUG_FORM* f = debugForm();
    if (!f)
        return;
    // Clearing first leaves old empty, so s becomes the whole text; otherwise s goes above the
    // previous content with a newline between.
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
    // Numbers other than 1 to 3 change no counter but still refresh the counters and show the
    // form.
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
