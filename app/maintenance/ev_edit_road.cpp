/*
 * Implements the helpers shared by the modal EV-row editors: the preset and result passed to and
 * from the navigation object, small builders for the heading, columns, edits, memo and company
 * mark, and the database steps. An editor reads its row with ReadOne, which hands the open query
 * to a fill callback. It records the read and shown values with GuardOpened, saves through Write
 * for an insert or WriteGuarded for an update, and closes with SaveDone. Input errors go to
 * ShowErrors, and a failed database step is reported in a stop box while the editor stays open.
 */
#include "app/maintenance/ev_edit_road.h"

#include "app/events/evcodes.h"
#include "app/events/evwriter.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/ln_usr.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/captionedcell.h"
#include "framework/dataui/headinglabel.h"
#include "framework/dataui/memolimit.h"
#include "framework/dataui/multiedit.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/richtext/richtext.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <exception>

TEV_EDIT_ROAD::TEV_EDIT_ROAD(QWidget* parent) : TReadRoadDialog(parent) { setModal(true); }

TEV_EDIT_ROAD::~TEV_EDIT_ROAD() = default;

void TEV_EDIT_ROAD::FO_Preset(const TFoPreset& p)
{
    // Only the mode and the first preset id are taken; idd_out is left for SaveDone or ClearResult
    // to set.
    mode = p.mode;
    idd = p.id(0);
}

TFoResult TEV_EDIT_ROAD::FO_Result() const
{
    TFoResult r;
    // Only id_out is filled, so the caller tells a save from a cancel by whether it is non-zero.
    r.id_out = idd_out;
    return r;
}

void TEV_EDIT_ROAD::ClearResult() { idd_out = 0; }

QVBoxLayout* TEV_EDIT_ROAD::HeadedLayout(QLabel*& heading, QLabel*& second, const QString& headingText,
                                         const QString& secondText)
{
    // Passing this makes the layout the dialog's own top-level layout; the two labels are returned
    // through the reference parameters so the editor can adjust them.
    auto* outer = new QVBoxLayout(this);
    heading = HeadingLabel(this, headingText, QStringLiteral("Label22"));
    second = new QLabel(secondText, this);
    second->setObjectName(QStringLiteral("Label23"));
    outer->addWidget(heading);
    outer->addWidget(second);
    return outer;
}

void TEV_EDIT_ROAD::AddColumns(QVBoxLayout* outer, QVBoxLayout* left, QVBoxLayout* right, int rightStretch)
{
    auto* columns = new QHBoxLayout;
    // The left column has stretch 1 and the right has rightStretch, so with rightStretch 2 the
    // right column gets two thirds of the spare width.
    columns->addLayout(left, 1);
    columns->addSpacing(12);
    columns->addLayout(right, rightStretch);
    outer->addLayout(columns, 1);
}

TMultiEdit* TEV_EDIT_ROAD::NewEdit(const char* name, int typ, int minWidth)
{
    auto* e = new TMultiEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    e->setMeMode(TMultiEditTyp(typ));
    e->setMinimumWidth(minWidth);
    // The fixed height of 22 keeps every one-line edit the same height whatever its kind.
    e->setFixedHeight(22);
    return e;
}

QLabel* TEV_EDIT_ROAD::NewCompanyMark()
{
    auto* mark = new QLabel(QStringLiteral("BF"), this);
    mark->setObjectName(QStringLiteral("Label51"));
    mark->hide();
    return mark;
}

void TEV_EDIT_ROAD::SaveDone()
{
    // idd_out is copied from idd, so after an insert idd must already hold the new row's id.
    idd_out = idd;
    Tag = 10;
    accept();
}

QPlainTextEdit* TEV_EDIT_ROAD::NewMemo(const char* name, QWidget* parent)
{
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(QString::fromLatin1(name));
    // The text is capped at ev::kTextLength, the length of its column.
    limitMemoLength(m, ev::kTextLength);
    return m;
}

bool TEV_EDIT_ROAD::ShowErrors(const QStringList& lines)
{
    // An empty list shows no box and returns false, so the caller goes on to save.
    if (lines.isEmpty())
        return false;
    // The lines are joined with no separator because each one already ends in its own "<br>".
    LorkanPlus->D->InfoBox(lines.join(QString()), QStringLiteral("Niepoprawne dane"), 0xFFFFFF);
    return true;
}

bool TEV_EDIT_ROAD::Write(const std::function<bool(TEvWriter&)>& write)
{
    tdb::Database* db = LorkanPlus->CFG->DB.BaseDataBase;
    // With no database connected nothing is written; the user gets a stop box and the caller gets
    // false.
    if (!db) {
        LorkanPlus->D->OK_Stop(QStringLiteral("Nie udało się zapisać rekordu<br>Baza danych nie jest podłączona."));
        return false;
    }
    TEvWriter writer(*db);
    if (!write(writer)) {
        // The writer's error is escaped so its text appears literally in the rich-text box.
        LorkanPlus->D->OK_Stop(QStringLiteral("Nie udało się zapisać rekordu<br>") + richtext::escape(writer.lastError()));
        return false;
    }
    return true;
}

QVariantMap TEV_EDIT_ROAD::RowValues(const tdb::Query& q)
{
    QVariantMap row;
    for (int i = 0; i < q.fieldCount(); ++i) {
        const tdb::Field f = q.field(i);
        // Fields are inserted in query order and a later insert overwrites an earlier one, so of
        // two equal names the later column wins.
        row.insert(f.name(), f.asVariant());
    }
    return row;
}

void TEV_EDIT_ROAD::GuardOpened(const QVariantMap& shown,
                                std::initializer_list<std::pair<const char*, const QWidget*>> captions)
{
    // A fresh guard for EV replaces the old one, so captions and state from an earlier opening are
    // dropped.
    rowGuard = rowguard::Guard(QStringLiteral("EV"));
    for (const auto& [column, w] : captions) {
        QString caption = CaptionOf(w);
        // A button with no caption is named by its own text without accelerator markers, so
        // "&Zapisz" becomes "Zapisz".
        if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && caption.isEmpty())
            caption = b->text().remove(u'&');
        rowGuard.setCaption(QLatin1String(column), caption);
    }
    rowGuard.opened(readValues, shown);
}

bool TEV_EDIT_ROAD::WriteGuarded(const QVariantMap& values)
{
    // The lambda captures by reference, which works because it runs inside the synchronous Write
    // call.
    return Write([&](TEvWriter& w) { return w.updateRow(rowGuard, values, idd); });
}

bool TEV_EDIT_ROAD::ReadOne(const QStringList& lines, const QString& param, int id, const QString& what,
                            const std::function<void(const tdb::Query&)>& fill, QString& message)
{
    tdb::Database* db = LorkanPlus->CFG->DB.BaseDataBase;
    if (!db) {
        message = QStringLiteral("Baza danych nie jest podłączona.");
        return false;
    }
    try {
        tdb::Query q(*db);
        // The read runs in a read-only, read-committed transaction, which is committed whether or
        // not a row was found.
        q.transaction().start(tdb::TransactionOptions::readOnlyCommitted());
        q.setSql(lines.join(u'\n'));
        q.setParam(param, id);
        q.exec();
        const bool found = !q.eof();
        // fill runs only when a row exists; anything it throws is caught below and reported as a
        // failed read.
        if (found)
            fill(q);
        q.close();
        q.transaction().commit();
        if (!found) {
            // With what "zdarzenia" and id 42 this gives "Nie znaleziono zdarzenia nr 42." plus
            // the deletion hint.
            message = QStringLiteral("Nie znaleziono %1 nr %2.<br>Mogło zostać usunięte przez innego użytkownika.")
                          .arg(what)
                          .arg(id);
            return false;
        }
    } catch (const std::exception& e) {
        message = QStringLiteral("Nie udało się odczytać ") + what + QStringLiteral("<br>")
            + richtext::escape(QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

QString TEV_EDIT_ROAD::PersonOf(const tdb::Query& q, const QString& nameColumn, const QString& idColumn)
{
    const tdb::Field name = q.field(nameColumn);
    const int id = q.field(idColumn).asInt();
    // The user lookup is used only when the name column is NULL and the id is positive; otherwise
    // the column's text is used.
    if (name.isNull() && id > 0)
        return LorkanPlus->USR->GetUserNameOnID(id);
    QString s = name.asString();
    // One trailing blank is removed, which is the blank left when a surname is joined to an empty
    // first name.
    if (s.endsWith(u' '))
        s.chop(1);
    return s;
}
