#pragma once
// Database errors of the layer: the Firebird error codes (gdscode), SQLSTATE
// and the interpreted message. Programming errors of the layer's users (an
// unknown field, a bad identifier) come as the same type with code 0.
//
// The lock-conflict error (a row another transaction holds, once the wait is
// over) and the lost connection carry the message for the user,
// lockConflictMessage() and connectionLostMessage(); the engine's own text
// stays in engineMessage().
#include <QString>
#include <QVector>
#include <exception>

namespace Firebird { class IStatus; }

namespace tdb {

class Error : public std::exception {
public:
    Error() = default;
    explicit Error(const QString& message, const QString& sqlState = QString());
    static Error fromStatus(const Firebird::IStatus* status);

    // The first Firebird error code of the status vector, 0 for the layer's own errors.
    long code() const { return codes_.isEmpty() ? 0 : codes_.first(); }
    const QVector<long>& codes() const { return codes_; }
    bool hasCode(long gdscode) const { return codes_.contains(gdscode); }
    QString sqlState() const { return sqlState_; }
    QString message() const { return message_; }
    // The engine's interpreted status; the same as message() but for a lock conflict or a lost connection.
    QString engineMessage() const { return engineMessage_.isEmpty() ? message_ : engineMessage_; }
    const char* what() const noexcept override { return what_.constData(); }

    // Network error, lost connection or a shut-down database or attachment,
    // or a reconnect that failed.
    bool isConnectionLost() const;
    // This error as the failure of a reconnect: a lost connection to the user.
    Error asConnectionLost() const;
    // Update conflict, lock conflict or lock time-out with another transaction.
    bool isLockConflict() const;
    static QString lockConflictMessage();
    static QString connectionLostMessage();

private:
    QVector<long> codes_;
    QString sqlState_;
    QString message_;
    QString engineMessage_;
    QByteArray what_;
    bool reconnectFailed_ = false;
};

} // namespace tdb
