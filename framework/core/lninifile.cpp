/*
 * Moves a TLNIniFile's text between its CP1250 stored form and a database blob, a stream or a
 * viewing window. storedBytes and setStoredBytes are the only conversions, and every load and save
 * goes through them. Each load or save clears lastError_ first and writes the reason there on
 * failure. Blob access goes through Vsys->myFib.
 */
#include "framework/core/lninifile.h"

#include "framework/util/vsys.h"
#include "platform/db/cp1250.h"

#include <QDialog>
#include <QIODevice>
#include <QListWidget>
#include <QVBoxLayout>

TLNIniFile::TLNIniFile() : TMemIniFile(QString(), TextEncoding::Cp1250) {}

bool TLNIniFile::storedBytes(QByteArray* out, QString* error) const
{
    char32_t bad = 0;
    // On refusal, bad holds the character that CP1250 could not take, which names it in the error
    // text.
    if (tdb::toCp1250Checked(text(), out, &bad))
        return true;
    if (error)
        *error = tdb::cp1250Refusal(bad);
    return false;
}

void TLNIniFile::setStoredBytes(const QByteArray& bytes)
{
    setText(tdb::fromCp1250(bytes));
}

bool TLNIniFile::LoadFromBlob(tdb::Query& ibq, int id, const QString& table, const QString& field)
{
    TmyFibDataBase& fib = Vsys->myFib;
    QByteArray bytes;
    // The INI is cleared before the read, so a failed load leaves it empty rather than half old.
    clear();
    lastError_.clear();
    if (!fib.GetBlob(ibq, id, table, field, bytes)) {
        lastError_ = fib.lastError();
        return false;
    }
    setStoredBytes(bytes);
    return true;
}

bool TLNIniFile::SaveToBlob(tdb::Query& ibq, int id, const QString& table, const QString& field)
{
    TmyFibDataBase& fib = Vsys->myFib;
    lastError_.clear();
    QByteArray bytes;
    if (!storedBytes(&bytes, &lastError_))
        return false;
    // An insert that fails because another workstation has just made the row
    // is no error: the update below finds that row. Any other failure shows
    // as a row that is still missing after the update.
    QString insertError;
    // The insert is tried only when the row is absent. Its error is kept, not returned, because
    // the update may still find a row made meanwhile.
    if (!fib.IsIDinTable(ibq, id, table)
        && !fib.InsertStringAndInteger(ibq, id, QString(), table, field, QStringLiteral("id")))
        insertError = fib.lastError();
    if (!fib.UpdateBlob(ibq, id, table, field, bytes)) {
        lastError_ = fib.lastError();
        return false;
    }
    // The update also succeeds when it matched no row.
    if (!fib.IsIDinTable(ibq, id, table)) {
        // Reasons are chosen in order: the insert's own error, then myFib's latest error, then a
        // generic message naming the id and the table.
        lastError_ = !insertError.isEmpty() ? insertError
                     : !fib.lastError().isEmpty()
                         ? fib.lastError()
                         : QStringLiteral("Nie można utworzyć wiersza %1 w tabeli %2.").arg(id).arg(table);
        return false;
    }
    return true;
}

bool TLNIniFile::LoadFromStream(QIODevice& stream)
{
    lastError_.clear();
    clear();
    // Only random-access devices are rewound; a sequential stream is read from wherever it stands.
    if (!stream.isSequential() && !stream.seek(0)) {
        lastError_ = stream.errorString();
        return false;
    }
    setStoredBytes(stream.readAll());
    return true;
}

bool TLNIniFile::SaveToStream(QIODevice& stream)
{
    lastError_.clear();
    QByteArray bytes;
    if (!storedBytes(&bytes, &lastError_))
        return false;
    if (stream.write(bytes) != bytes.size()) {
        lastError_ = stream.errorString();
        return false;
    }
    return true;
}

void TLNIniFile::view(QWidget* parent) const
{
    QDialog window(parent);
    window.setObjectName(QStringLiteral("TLNIniFileView"));
    window.resize(560, 420);
    auto* list = new QListWidget(&window);
    list->setObjectName(QStringLiteral("ListBox1"));
    // A text ending in CR LF splits with a trailing empty element. For example, "a\r\nb\r\n" gives
    // "a", "b", "", and the last element is dropped.
    QStringList lines = text().split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    list->addItems(lines);
    auto* lay = new QVBoxLayout(&window);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(list);
    window.exec();
}
