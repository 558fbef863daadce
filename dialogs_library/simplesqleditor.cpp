/*
 * The export SimpleSQLEditor creates the editor. Build reads the caller's parameter record, checks
 * every name and builds the statements. It then lays out the shown rows and, in edit mode, loads
 * the row and hands it as read to the row guard. fieldValue and values turn the editors back into
 * column values. Save checks the required fields, then writes through the guard (edit) or with the
 * insert (add), and the export returns idd_Out only when the form was confirmed.
 */
#include "dialogs_library/simplesqleditor.h"

#include "dialogs_library/dic_data.h"
#include "dialogs_library/dll_messages.h"
#include "dialogs_library/msg_kit.h"
#include "framework/dataui/memolimit.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/myfibdatabase.h"
#include "framework/util/mytime.h"
#include "framework/util/rowguard.h"
#include "lrv_api/dll_slots.h"
#include "lrv_api/lrv_exports.h"
#include "platform/db/daycount.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/richtext/richtext.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <cmath>

namespace {

constexpr int kFormWidth = 520;
constexpr int kLabelLeft = 8, kLabelWidth = 120, kEditLeft = 132;
// The wide column is what remains right of the edit column minus a 10-pixel margin: 520 - 132 - 10
// = 378 pixels.
constexpr int kFullWidth = kFormWidth - kEditLeft - 10;
constexpr int kRowHeight = 32, kTop = 8, kMemoHeight = 110, kBarHeight = 44;

// Width of a text field by its maximum length.
int textWidth(int maxLength)
{
    // Lengths 1 to 10 get 100 pixels, 11 to 20 get 160 and 21 to 30 get 230; 0, negatives and
    // longer lengths get the full 378.
    if (maxLength >= 1 && maxLength <= 10)
        return 100;
    if (maxLength >= 11 && maxLength <= 20)
        return 160;
    if (maxLength >= 21 && maxLength <= 30)
        return 230;
    return kFullWidth;
}

QString readFailedText(const QString& reason)
{
    return QStringLiteral("Nie udało się odczytać rekordu<br>") + richtext::escape(reason);
}

} // namespace

TLN_DLL_SimpleSQLEditor::TLN_DLL_SimpleSQLEditor()
{
    setObjectName(QStringLiteral("TLN_DLL_SimpleSQLEditor"));
    for (int k = 1; k <= kFields; ++k) {
        Label[k] = new QLabel(this);
        Label[k]->setObjectName(QStringLiteral("Label%1").arg(k));
        Edit[k] = new TMultiEdit(this);
        Edit[k]->setObjectName(QStringLiteral("MultiEdit%1").arg(k));
        Edit[k]->MeButtonD = false;
        connect(Edit[k], &TMultiEdit::OnButtonClick, this, guarded([this, k](TMultiEdit*) { pickDate(k); }));
    }
    Label_m = new QLabel(this);
    Label_m->setObjectName(QStringLiteral("Label_m"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    limitMemoLength(Memo1, kMemoSize);

    auto* ok = XiButton_ok = msg_Button(QStringLiteral("OK"), this);
    auto* cancel = XiButton_cancel = msg_Button(QStringLiteral("Anuluj"), this);
    connect(ok, &QAbstractButton::clicked, this, guarded([this](bool) {
        if (Save())
            endWithTag(dll_TagConfirmed);
    }));
    connect(cancel, &QAbstractButton::clicked, this, [this] { endWithTag(0); });
}

bool TLN_DLL_SimpleSQLEditor::Build(Firebird::IAttachment* att, const TDLL_ParamsEx& p)
{
    idd = int(p.i[0]);
    mode = int(p.i[1]);
    master_id = int(p.i[2]);
    tabela = dll_PCharToStr(p.s[1]);
    field_mid = dll_PCharToStr(p.s[2]);
    const QString memoCaption = dll_PCharToStr(p.s[3]);
    // The memo column s[4] is taken only when its caption s[3] is not empty, so an empty caption
    // hides the memo whatever s[4] holds.
    field_m = memoCaption.isEmpty() ? QString() : dll_PCharToStr(p.s[4]);
    setWindowTitle(dll_PCharToStr(p.s[5]));
    for (int k = 1; k <= kFields; ++k) {
        // Row k sits at the slots 10k: caption s[10k], column s[10k+1] (used only under a
        // caption), kind i[10k] and required flag b[10k]; row 2 thus reads s[20], s[21], i[20] and
        // b[20].
        caption_[k] = dll_PCharToStr(p.s[10 * k]);
        field[k] = caption_[k].isEmpty() ? QString() : dll_PCharToStr(p.s[10 * k + 1]);
        m[k] = int(p.i[10 * k]);
        required_[k] = p.b[10 * k];
    }

    // Every name pasted into the statements passes the identifier check.
    QStringList names{tabela};
    for (int k = 1; k <= kFields; ++k)
        if (!field[k].isEmpty())
            names << field[k];
    if (!field_m.isEmpty())
        names << field_m;
    if (mode == 0 && !field_mid.isEmpty())
        names << field_mid;
    for (const QString& n : names) {
        try {
            TmyFibDataBase::checkedName(n);
        } catch (const tdb::Error&) {
            // The first failing name shows message kind 4 and ends the build with false, so the
            // form is never shown and the export returns 0.
            dll_Message(4, QStringLiteral("Niepoprawna definicja formularza<br>") + richtext::escape(n));
            return false;
        }
    }
    buildStatements();

    // Only the rows with a caption; the form is as high as they and the bar.
    int y = kTop;
    for (int k = 1; k <= kFields; ++k) {
        const bool shown = !field[k].isEmpty();
        Label[k]->setVisible(shown);
        Edit[k]->setVisible(shown);
        if (!shown)
            continue;
        TMultiEdit* e = Edit[k];
        int width = kFullWidth;
        switch (m[k]) {
        case 1:
            e->setMeMode(meBool);
            e->MeOnTxt = dll_PCharToStr(p.s[10 * k + 2]);
            e->MeOffTxt = dll_PCharToStr(p.s[10 * k + 3]);
            e->setVBool(false);
            width = 100;
            break;
        case 2:
            e->setMeMode(meDateTime);
            // A set b[10k+1] starts the field empty (0); otherwise it starts at the current date
            // and time.
            e->setVDateTime(p.b[10 * k + 1] ? 0 : Tmytime::Now());
            width = 200;
            break;
        case 3:
            e->setMeMode(meDate);
            // Flooring the day count drops the time of day, so the date starts at today.
            e->setVDate(p.b[10 * k + 1] ? 0 : std::floor(Tmytime::Now()));
            width = 150;
            break;
        default: {
            e->setMeMode(meString);
            e->setMeButton(false);
            const int maxLength = int(p.i[10 * k + 1]);
            // A length of 0, a negative one or one over kTextSize caps the box at 200 characters,
            // while the width still follows the given length.
            e->edit()->setMaxLength(maxLength <= 0 || maxLength > kTextSize ? kTextSize : maxLength);
            width = textWidth(maxLength);
            break;
        }
        }
        e->setDbi_notnull(required_[k]);
        Label[k]->setText(caption_[k]);
        Label[k]->setGeometry(kLabelLeft, y, kLabelWidth, 24);
        e->setGeometry(kEditLeft, y, width, 24);
        y += kRowHeight;
    }
    Label_m->setVisible(!field_m.isEmpty());
    Memo1->setVisible(!field_m.isEmpty());
    if (!field_m.isEmpty()) {
        Label_m->setText(memoCaption);
        Label_m->setGeometry(kLabelLeft, y, kLabelWidth, 24);
        Memo1->setGeometry(kEditLeft, y, kFullWidth, kMemoHeight - 10);
        // The memo box is 100 pixels high and its row 110; with two rows and the memo, y ends at 8
        // + 64 + 110 = 182 and the form is 226 high.
        y += kMemoHeight;
    }
    XiButton_cancel->setGeometry(kFormWidth - 98, y + 8, 90, 28);
    XiButton_ok->setGeometry(kFormWidth - 194, y + 8, 90, 28);
    setFixedSize(kFormWidth, y + kBarHeight);

    db_.adopt(att, 3);
    // Add mode is ready at once; edit mode is ready only when the row could be read.
    return mode != 1 || load();
}

void TLN_DLL_SimpleSQLEditor::buildStatements()
{
    // Example: columns NAZWA and KOD, master column MID and table T give Select NAZWA,KOD from T
    // where id=:id and Insert into T(NAZWA,KOD,MID) values(:NAZWA,:KOD,:MID) RETURNING ID.
    QStringList cols;
    for (int k = 1; k <= kFields; ++k)
        if (!field[k].isEmpty())
            cols << field[k];
    if (!field_m.isEmpty())
        cols << field_m;
    QStringList insertCols = cols;
    if (!field_mid.isEmpty())
        insertCols << field_mid;
    QStringList values;
    for (const QString& c : insertCols)
        values << QLatin1Char(':') + c;
    s_select = QStringLiteral("Select ") + cols.join(QLatin1Char(',')) + QStringLiteral(" from ") + tabela
        + QStringLiteral(" where id=:id");
    s_insertA = QStringLiteral("Insert into ") + tabela + QLatin1Char('(') + insertCols.join(QLatin1Char(',')) + QLatin1Char(')');
    s_insertB = QStringLiteral(" values(") + values.join(QLatin1Char(',')) + QStringLiteral(") RETURNING ID");
}

bool TLN_DLL_SimpleSQLEditor::load()
{
    tdb::Transaction tra(db_, tdb::TransactionOptions::readOnlyCommitted());
    try {
        tra.start();
        tdb::Query q(db_, tra);
        q.setSql(s_select);
        q.setParam(QStringLiteral("id"), idd);
        q.exec();
        // An id with no row rolls back, names the id in the message and makes Build fail.
        if (q.eof()) {
            tra.rollbackQuietly();
            dll_Message(4, readFailedText(QStringLiteral("Brak rekordu o id %1").arg(idd)));
            return false;
        }
        for (int k = 1; k <= kFields; ++k) {
            if (field[k].isEmpty())
                continue;
            const tdb::Field f = q.field(field[k]);
            switch (m[k]) {
            case 1: Edit[k]->setVBool(f.asInt() != 0); break;
            case 2: Edit[k]->setVDateTime(f.asDays()); break;
            case 3: Edit[k]->setVDate(f.asDays()); break;
            default: Edit[k]->setVString(f.asString()); break;
            }
        }
        if (!field_m.isEmpty())
            Memo1->setPlainText(q.field(field_m).asString());
        // The stored copy is read for exactly the columns values() yields, so the row as read and
        // the editors' values share their keys.
        const QStringList columns = values().keys();
        QVariantList read;
        for (const QString& column : columns)
            read << q.field(column).asVariant();
        const QVariantMap stored = rowguard::columnMap(columns, read);
        q.close();
        tra.commit();
        guard_ = rowguard::Guard(tabela);
        for (int k = 1; k <= kFields; ++k)
            if (!field[k].isEmpty())
                guard_.setCaption(field[k], caption_[k]);
        if (!field_m.isEmpty())
            guard_.setCaption(field_m, Label_m->text());
        // The guard receives both the row as stored and the editors' values as just filled from
        // it.
        guard_.opened(stored, values());
    } catch (const std::exception& e) {
        tra.rollbackQuietly();
        dll_Message(4, readFailedText(QString::fromUtf8(e.what())));
        return false;
    }
    return true;
}

void TLN_DLL_SimpleSQLEditor::pickDate(int k)
{
    // Only date-time (2) and date (3) rows open the picker; b[0] asks it for a time part and d[4]
    // carries the current value.
    if (m[k] != 2 && m[k] != 3)
        return;
    TDLL_Params p{};
    DLLClearTexts(p);
    p.b[0] = m[k] == 2;
    p.d[4] = m[k] == 2 ? Edit[k]->vDateTime() : Edit[k]->vDate();
    TDLL_DTR r{};
    QDLLdialog_get_dt(&r, p);
    if (r.abort)
        return;
    if (m[k] == 2)
        Edit[k]->setVDateTime(r.startdt);
    else
        Edit[k]->setVDate(r.startdt);
}

QVariant TLN_DLL_SimpleSQLEditor::fieldValue(int k) const
{
    // Yes/no gives 1 or 0; a date or date-time of 0 counts as empty and gives an invalid QVariant;
    // text is returned as typed.
    switch (m[k]) {
    case 1: return Edit[k]->vBool() ? 1 : 0;
    case 2:
    case 3: {
        const double d = m[k] == 2 ? Edit[k]->vDateTime() : Edit[k]->vDate();
        return d == 0 ? QVariant() : QVariant(d);
    }
    default: return Edit[k]->vString();
    }
}

QVariantMap TLN_DLL_SimpleSQLEditor::values() const
{
    // Built in the guard's library: the map's code stays out of this one's exports.
    QStringList columns;
    QVariantList out;
    for (int k = 1; k <= kFields; ++k) {
        if (field[k].isEmpty())
            continue;
        const QVariant v = fieldValue(k);
        columns << field[k];
        // A set date goes over as a date-time converted from the day count; an empty one stays
        // invalid.
        out << ((m[k] == 2 || m[k] == 3) && v.isValid() ? QVariant(tdb::dateTimeFromDays(v.toDouble())) : v);
    }
    if (!field_m.isEmpty()) {
        columns << field_m;
        out << Memo1->toPlainText();
    }
    return rowguard::columnMap(columns, out);
}

bool TLN_DLL_SimpleSQLEditor::Save()
{
    // Field 1 and every field marked required must hold a value.
    for (int k = 1; k <= kFields; ++k) {
        // Skipped are unused rows, optional rows other than row 1, and yes/no rows, which always
        // hold 0 or 1; row 1 is thus checked even without its flag.
        if (field[k].isEmpty() || (k != 1 && !required_[k]) || m[k] == 1)
            continue;
        const QVariant v = fieldValue(k);
        // An empty date or empty text stops the save with message kind 3 and focus on that field.
        if (!v.isValid() || v.toString().isEmpty()) {
            dll_Message(3, QStringLiteral("Pole ") + caption_[k] + QStringLiteral(" jest wymagane"));
            Edit[k]->setFocus();
            return false;
        }
    }
    tdb::Transaction tra(db_);
    try {
        tra.start();
        tdb::Query q(db_, tra);
        if (mode == 1) {
            // In edit mode the guard writes row idd inside this transaction; a refusal rolls back,
            // clears idd_Out and shows the guard's error.
            if (!guard_.update(tra, idd, values())) {
                tra.rollbackQuietly();
                idd_Out = 0;
                dll_Message(4, dic_SaveFailedText(guard_.error()));
                return false;
            }
            tra.commit();
            idd_Out = idd;
            return true;
        }
        // Add mode binds each shown column, a set date as a day count.
        q.setSql(s_insertA + s_insertB);
        for (int k = 1; k <= kFields; ++k) {
            if (field[k].isEmpty())
                continue;
            const QVariant v = fieldValue(k);
            if ((m[k] == 2 || m[k] == 3) && v.isValid())
                q.setDays(field[k], v.toDouble());
            else
                q.setParam(field[k], v);
        }
        if (!field_m.isEmpty())
            q.setParam(field_m, Memo1->toPlainText());
        if (!field_mid.isEmpty())
            q.setParam(field_mid, master_id);
        q.exec();
        idd_Out = q.field(0).asInt();
        q.close();
        tra.commit();
    } catch (const std::exception& e) {
        // Any failure rolls back, clears idd_Out and reports the exception's text; the form stays
        // open.
        tra.rollbackQuietly();
        idd_Out = 0;
        dll_Message(4, dic_SaveFailedText(QString::fromUtf8(e.what())));
        return false;
    }
    return true;
}

LRV_EXPORT int32_t SimpleSQLEditor(Firebird::IAttachment* db, TDLL_ParamsEx p)
{
    return dll_Guard("SimpleSQLEditor", int32_t(0), [&] {
        // A null attachment, a failed Build or a form not confirmed all return 0.
        if (!db)
            return int32_t(0);
        std::unique_ptr<TLN_DLL_SimpleSQLEditor> f = dll_NewForm<TLN_DLL_SimpleSQLEditor>();
        if (!f->Build(db, p))
            return int32_t(0);
        return dll_Confirmed(dll_ShowModal(*f)) ? int32_t(f->idd_Out) : int32_t(0);
    });
}
