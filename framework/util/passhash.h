#pragma once
// Password hashing of user logins, shared by the login, the set-up tool and
// the user forms.
//
// A password is read one way everywhere (normalizedPassword): leading blanks
// dropped, upper-cased, so login stays case-insensitive.
// K = PBKDF2-HMAC-SHA256(normalized password, salt of the database); the
// database keeps H = SHA-256(K) with a prefix that fixes the iteration count,
// so the password alone still picks its user. The auto-login secret keeps K
// with a prefix of its own, which tells it from a legacy Base64 password, and
// the kind of login it stands for.
#include <QByteArray>
#include <QString>

namespace tdb { class Database; }

namespace passhash {

// Hashing schemes: the prefix of a stored H names one. New hashes are Current;
// a V1 hash keeps logging in until the next typed login replaces it.
enum class Scheme { V1, V2, Current = V2 };

// Prefixes of a stored H (V1: 100,000 iterations, V2: 600,000); a stored value
// without one is a legacy clear password.
inline constexpr char kHashPrefixV1[] = "$#1$";
inline constexpr char kHashPrefix[] = "$#2$";
// Prefix of an auto-login secret holding K.
inline constexpr char kKeyPrefix[] = "$k1$";
// Length of a stored H: prefix and unpadded Base64 of 32 bytes (fits 50 characters).
inline constexpr int kStoredHashLength = 47;

// The password as every check reads it: leading blanks (and control
// characters) removed, upper-cased. Trailing blanks count.
QString normalizedPassword(const QString& password);

// K of a password: 32 bytes; empty when the normalized password or the salt
// is empty, or hashing fails.
QByteArray derivedKey(const QString& password, const QByteArray& salt, Scheme scheme = Scheme::Current);
// H of a key with the scheme's prefix; empty for an empty key.
QString storedHashOfKey(const QByteArray& key, Scheme scheme = Scheme::Current);
// H of a password (K first); empty when K cannot be made.
QString storedHash(const QString& password, const QByteArray& salt, Scheme scheme = Scheme::Current);
// The value holds an H of any scheme, not a clear password.
bool isStoredHash(const QString& value);
// The value holds an H of scheme V1.
bool isOldHash(const QString& value);

// A typed password against a password setting, without regard to letter case
// or leading blanks, in time that does not depend on where they differ. An
// empty setting never matches.
bool samePassword(const QString& typed, const QString& setting);

// The login an auto-login secret stands for. Unknown: a secret written
// before secrets recorded their kind.
enum class SecretKind { Unknown, User, Special, Emergency };

// The auto-login secret of a key: prefix, kind, "$" and Base64 of K; empty for
// an empty key or the Unknown kind.
QString autoLoginSecret(const QByteArray& key, SecretKind kind);
// The value holds a K (prefix present).
bool isAutoLoginKey(const QString& value);
// K of an auto-login secret, and its kind; empty when the value is not a
// well-formed secret.
QByteArray keyFromAutoLoginSecret(const QString& value, SecretKind* kind = nullptr);

// Strict standard Base64 (RFC 4648 alphabet, "=" padding, length a multiple
// of 4). False for anything else; out then stays empty.
bool decodeBase64Strict(const QByteArray& text, QByteArray* out);

// The salt of a database (its one-row salt table), read in a transaction of
// its own; empty when it cannot be read, with the reason in *error.
QByteArray databaseSalt(tdb::Database& db, QString* error = nullptr);

// Key comparison that takes the same time wherever the keys differ.
bool sameKey(const QByteArray& a, const QByteArray& b);

// The PBKDF2 iteration count of a scheme: 100,000 for V1, 600,000 for V2.
int iterationCount(Scheme scheme);

// Test hooks, called by tests only and by no setting: the iteration counts of
// both schemes divided by divisor (1 restores them), and the number of keys
// derived so far in this process.
void setIterationDivisorForTests(int divisor);
int derivationCount();

} // namespace passhash
