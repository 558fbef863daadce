/*
 * Turns a Firebird status vector into tdb::Error: it collects every gdscode, the SQLSTATE and the
 * formatted text, then swaps the text of a lock conflict or lost connection for a fixed user
 * message, keeping the engine's text in engineMessage_. asConnectionLost() marks a copy so that
 * isConnectionLost() holds whatever its codes are.
 */
#include "platform/db/dberror.h"

#include "platform/db/cp1250.h"
#include "platform/db/fbapi.h"

#include <ibase.h>
#include <iberror.h>

namespace tdb {

Error::Error(const QString& message, const QString& sqlState)
    : sqlState_(sqlState), message_(message), what_(message.toUtf8())
{
}

Error Error::fromStatus(const Firebird::IStatus* status)
{
    Error e;
    const ISC_STATUS* v = status->getErrors();
    // The vector is a run of kind and value pairs ended by isc_arg_end; an isc_arg_cstring entry
    // carries a length and a pointer, so two words follow its kind.
    for (const ISC_STATUS* p = v; *p != isc_arg_end;) {
        const ISC_STATUS kind = *p++;
        if (kind == isc_arg_gds)
            e.codes_.append(static_cast<long>(*p));
        if (kind == isc_arg_cstring)
            p += 2;
        else
            ++p;
    }
    // fb_sqlstate writes five characters; the zeroed sixth keeps the buffer terminated.
    char state[6] = {};
    fb_sqlstate(state, v);
    e.sqlState_ = QString::fromLatin1(state, 5);

    // Engine messages are ASCII; texts quoted from the database come in the
    // connection character set.
    char buffer[2048];
    const unsigned n = fbUtil()->formatStatus(buffer, sizeof buffer, const_cast<Firebird::IStatus*>(status));
    // formatStatus can report more than fits, so the copy is capped at the buffer size.
    const QByteArray raw(buffer, static_cast<qsizetype>(qMin<unsigned>(n, sizeof buffer)));
    QString text = QString::fromUtf8(raw);
    // A replacement character means the bytes were not valid UTF-8, so they are decoded as cp1250
    // instead.
    if (text.contains(QChar::ReplacementCharacter))
        text = fromCp1250(raw);
    e.message_ = text.trimmed();
    if (e.isLockConflict() || e.isConnectionLost()) {
        e.engineMessage_ = e.message_;
        e.message_ = e.isLockConflict() ? lockConflictMessage() : connectionLostMessage();
    }
    // Set after the swap so what() matches message().
    e.what_ = e.message_.toUtf8();
    return e;
}

Error Error::asConnectionLost() const
{
    Error e = *this;
    e.reconnectFailed_ = true;
    // When the codes already mark a lost connection, fromStatus has swapped the message.
    if (!isConnectionLost()) {
        e.engineMessage_ = engineMessage();
        e.message_ = connectionLostMessage();
        e.what_ = e.message_.toUtf8();
    }
    return e;
}

bool Error::isConnectionLost() const
{
    if (reconnectFailed_)
        return true;
    static const long lost[] = {isc_network_error, isc_net_read_err, isc_net_write_err, isc_lost_db_connection,
                                isc_conn_lost, isc_shutdown, isc_att_shutdown, isc_bad_db_handle};
    for (long c : lost)
        if (hasCode(c))
            return true;
    return false;
}

bool Error::isLockConflict() const
{
    return hasCode(isc_update_conflict) || hasCode(isc_deadlock) || hasCode(isc_lock_conflict)
        || hasCode(isc_lock_timeout);
}

QString Error::connectionLostMessage()
{
    return QStringLiteral("Brak połączenia z serwerem bazy danych. Spróbuj ponownie.");
}

QString Error::lockConflictMessage()
{
    return QStringLiteral("Rekord jest właśnie zmieniany przez innego użytkownika. Spróbuj ponownie za chwilę.");
}

} // namespace tdb
