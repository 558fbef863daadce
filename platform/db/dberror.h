#pragma once
// Database errors of the layer: the Firebird error codes (gdscode), SQLSTATE
// and the interpreted message. Programming errors of the layer's users (an
// unknown field, a bad identifier) come as the same type with code 0.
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
    const char* what() const noexcept override { return what_.constData(); }

    // Network error, lost connection or a shut-down database or attachment.
    bool isConnectionLost() const;
    // Update conflict or lock conflict with another transaction.
    bool isLockConflict() const;

private:
    QVector<long> codes_;
    QString sqlState_;
    QString message_;
    QByteArray what_;
};

} // namespace tdb
