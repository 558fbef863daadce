#pragma once
// Password hashing of user logins, shared by the login and the user forms.
//
// K = PBKDF2-HMAC-SHA256(upper-cased password, salt of the database): login
// stays case-insensitive. The database keeps H = SHA-256(K) with a prefix, so
// the password alone still picks its user. The auto-login secret keeps K with
// a prefix of its own, which tells it from a legacy Base64 password.
#include <QByteArray>
#include <QString>

namespace tdb { class Database; }

namespace passhash {

// Prefix of a stored H; a stored value without it is a legacy clear password.
inline constexpr char kHashPrefix[] = "$#1$";
// Prefix of an auto-login secret holding K.
inline constexpr char kKeyPrefix[] = "$k1$";
// Length of a stored H: prefix and unpadded Base64 of 32 bytes (fits 50 characters).
inline constexpr int kStoredHashLength = 47;

// K of a password: 32 bytes; empty when the salt is empty or hashing fails.
QByteArray derivedKey(const QString& password, const QByteArray& salt);
// H of a key with its prefix; empty for an empty key.
QString storedHashOfKey(const QByteArray& key);
// H of a password (K first); empty when K cannot be made.
QString storedHash(const QString& password, const QByteArray& salt);
// The value holds an H, not a clear password.
bool isStoredHash(const QString& value);

// The auto-login secret of a key: prefix and Base64 of K.
QString autoLoginSecret(const QByteArray& key);
// The value holds a K (prefix present).
bool isAutoLoginKey(const QString& value);
// K of an auto-login secret; empty when the value is not a well-formed secret.
QByteArray keyFromAutoLoginSecret(const QString& value);

// Strict standard Base64 (RFC 4648 alphabet, "=" padding, length a multiple
// of 4). False for anything else; out then stays empty.
bool decodeBase64Strict(const QByteArray& text, QByteArray* out);

// The salt of a database (its one-row salt table), read in a transaction of
// its own; empty when it cannot be read.
QByteArray databaseSalt(tdb::Database& db);

// Key comparison that takes the same time wherever the keys differ.
bool sameKey(const QByteArray& a, const QByteArray& b);

} // namespace passhash
