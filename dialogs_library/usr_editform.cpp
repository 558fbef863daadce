/*
 * Shared base of the person and user edit forms. It builds named line edits and memos owned by the
 * form, the OK/Anuluj row, a surname-and-password check, a one-row read and the save. ReadRow runs
 * the subclass's fill on the row and leaves stored_ holding every column of that row. Save writes
 * either the changed columns through usr_WriteChanged or a new row through the subclass's insert,
 * and sets id_out to the row written. Anuluj sets id_out to 0 instead.
 */
#include "dialogs_library/usr_editform.h"

#include "dialogs_library/dll_messages.h"
#include "dialogs_library/msg_kit.h"
#include "dialogs_library/usr_kit.h"
#include "framework/dataui/xibutton.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/richtext/richtext.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

#include <stdexcept>

TUsrEditForm::TUsrEditForm(const QString& name)
{
    setObjectName(name);
}

QLineEdit* TUsrEditForm::TextBox(const char* name, int size)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(size);
    return e;
}

QPlainTextEdit* TUsrEditForm::Memo(const char* name, int height)
{
    auto* m = new QPlainTextEdit(this);
    m->setObjectName(QString::fromLatin1(name));
    m->setFixedHeight(height);
    return m;
}

QHBoxLayout* TUsrEditForm::OkRow()
{
    // The buttons go into the public members, so a second call would point the members at a new
    // pair while the first pair stays parented to the form.
    XiButton_ok = msg_Button(QStringLiteral("OK"), this);
    XiButton_ok->setObjectName(QStringLiteral("XiButton_ok"));
    XiButton_anuluj = msg_Button(QStringLiteral("Anuluj"), this);
    XiButton_anuluj->setObjectName(QStringLiteral("XiButton_anuluj"));
    // OK runs the subclass's okClick through guarded. Anuluj is not wrapped: it only resets id_out
    // and ends with Tag 0.
    connect(XiButton_ok, &QAbstractButton::clicked, this, guarded([this](bool) { okClick(); }));
    connect(XiButton_anuluj, &QAbstractButton::clicked, this, [this] {
        // id_out is reset so a cancel reports no row even after an earlier save set it.
        id_out = 0;
        endWithTag(0);
    });
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(XiButton_ok);
    bottom->addWidget(XiButton_anuluj);
    return bottom;
}

bool TUsrEditForm::NamedWithPassword(const QString& surname, bool hasPass)
{
    // Trimmed first, so a surname of only blanks such as "  " counts as empty and gives false
    // after a level-2 message.
    if (surname.trimmed().isEmpty()) {
        dll_Message(2, QStringLiteral("Pole nazwisko nie może być puste"));
        return false;
    }
    // Only the caller's flag is checked here; the password text never reaches this method.
    if (!hasPass) {
        dll_Message(2, QStringLiteral("Nie podano hasła !"));
        return false;
    }
    return true;
}

void TUsrEditForm::ReadRow(const QString& sql, const QString& param, int id, const QString& missing,
                           const std::function<void(tdb::Query&)>& fill)
{
    // There is no try here, so a database error from the start, exec or reads reaches the caller.
    tdb::Transaction tra(db_, tdb::TransactionOptions::readOnlyCommitted());
    tra.start();
    tdb::Query q(db_, tra);
    q.setSql(sql);
    q.setParam(param, id);
    q.exec();
    // On a missing row the query is closed and the transaction committed before the throw. stored_
    // then keeps whatever it held before.
    if (q.eof()) {
        q.close();
        tra.commit();
        throw std::runtime_error(missing.toStdString());
    }
    fill(q);
    // stored_ is cleared after fill, so it holds only this row. Names are upper-cased, so a lookup
    // by "NAZWISKO" matches however the layout cases them.
    stored_.clear();
    for (int i = 0; i < q.fieldCount(); ++i)
        stored_.insert(q.layout().field(i).name.toUpper(), q.field(i).asVariant());
    q.close();
    tra.commit();
}

bool TUsrEditForm::Save(bool editing, const QString& table, const std::vector<rowguard::Change>& changes,
                        const std::function<void(tdb::Query&)>& insert)
{
    try {
        tdb::Transaction tra(db_);
        tra.start();
        tdb::Query q(db_, tra);
        // usr_WriteChanged commits or rolls back tra itself, so this branch never commits. A
        // refusal is already shown there and leaves id_out as it was.
        if (editing) {
            if (!usr_WriteChanged(tra, q, table, idd, changes))
                return false;
            id_out = idd;
            return true;
        }
        // insert must set a statement whose result's first field is the new id; that field becomes
        // id_out after the commit.
        insert(q);
        q.exec();
        const int id = q.field(0).asInt();
        q.close();
        tra.commit();
        id_out = id;
        return true;
    } catch (const tdb::Error& e) {
        dll_Message(4, QStringLiteral("Nie udało się zapisać rekordu<br>") + richtext::escape(e.message()));
        return false;
    }
}

void usr_CopyRights(const QListWidget* list, int count, std::array<bool, 31>& memory)
{
    // Right n is kept at memory index n, so index 0 is unused, and it maps to list item n - 1.
    // count must not exceed 30 or the list's item count.
    for (int n = 1; n <= count; ++n)
        memory[size_t(n)] = list->item(n - 1)->checkState() == Qt::Checked;
}

void usr_PasteRights(QListWidget* list, int count, const std::array<bool, 31>& memory)
{
    for (int n = 1; n <= count; ++n)
        list->item(n - 1)->setCheckState(memory[size_t(n)] ? Qt::Checked : Qt::Unchecked);
}
