/*
 * Makes and checks login secrets. derivedKey runs PBKDF2 through libcrypto functions resolved at
 * run time, storedHashOfKey keeps only a prefixed SHA-256 of that key, and autoLoginSecret and
 * keyFromAutoLoginSecret write and read the key itself behind its own prefix and a kind letter.
 * Both comparisons use CRYPTO_memcmp and return false when the library cannot be loaded. The salt
 * comes from the database in a read-only transaction of its own. An iteration divisor and a
 * derivation counter are shared by all calls.
 */
#include "framework/util/passhash.h"

#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QCryptographicHash>
#include <QLibrary>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/opensslv.h>

#include <algorithm>
#include <atomic>

namespace passhash {
namespace {

// Length of K. keyFromAutoLoginSecret also refuses any decoded key of a different length.
constexpr int kKeyLength = 32;
// Read by iterationCount on every derivation. setIterationDivisorForTests keeps it at 1 or more.
int g_iterationDivisor = 1;
// Counts every derivation that gets past the empty checks, including ones that then fail for lack
// of the library.
std::atomic<int> g_derivations{0};

const char* prefixOf(Scheme scheme)
{
    // Any scheme other than V1 gets the current prefix.
    return scheme == Scheme::V1 ? kHashPrefixV1 : kHashPrefix;
}

constexpr int kDigestLength = 32;

// OpenSSL's functions, from libcrypto loaded by the first key derivation or
// comparison: the program's start, which derives no key, maps none of it.
struct Crypto {
    decltype(&PKCS5_PBKDF2_HMAC) pbkdf2 = nullptr;
    decltype(&EVP_sha256) sha256 = nullptr;
    decltype(&CRYPTO_memcmp) memcmp = nullptr;
};

// Null when the library or one of its functions is missing.
const Crypto* crypto()
{
    // The static is set up once on first use. A library that fails to load stays failed, and
    // loading is never tried again.
    static const Crypto loaded = [] {
        Crypto c;
        QLibrary lib(QStringLiteral("crypto"), OPENSSL_VERSION_MAJOR);
        if (lib.load()) {
            c.pbkdf2 = reinterpret_cast<decltype(c.pbkdf2)>(lib.resolve("PKCS5_PBKDF2_HMAC"));
            c.sha256 = reinterpret_cast<decltype(c.sha256)>(lib.resolve("EVP_sha256"));
            c.memcmp = reinterpret_cast<decltype(c.memcmp)>(lib.resolve("CRYPTO_memcmp"));
        }
        return c;
    }();
    // Null unless all three functions resolved, so callers never need to check a single pointer.
    return loaded.pbkdf2 && loaded.sha256 && loaded.memcmp ? &loaded : nullptr;
}

// Qt's digest: OpenSSL's first digest loads its providers, which costs more
// than the start-up's few digests themselves.
QByteArray sha256(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

char kindLetter(SecretKind kind)
{
    // Unknown, and any other value, gives 0, which autoLoginSecret takes as "no secret".
    switch (kind) {
    case SecretKind::User: return 'u';
    case SecretKind::Special: return 's';
    case SecretKind::Emergency: return 'e';
    case SecretKind::Unknown: break;
    }
    return 0;
}

} // namespace

QString normalizedPassword(const QString& password)
{
    qsizetype i = 0;
    // Each leading character up to and including the blank is dropped, so control characters go
    // too: "  abc " becomes "ABC " and keeps its trailing blank.
    while (i < password.size() && password[i] <= QLatin1Char(' '))
        ++i;
    return password.mid(i).toUpper();
}

QByteArray derivedKey(const QString& password, const QByteArray& salt, Scheme scheme)
{
    QByteArray text = normalizedPassword(password).toUtf8();
    if (salt.isEmpty() || text.isEmpty())
        return {};
    // Counted before the library check, so a failed derivation still increases the count.
    ++g_derivations;
    const Crypto* c = crypto();
    QByteArray key(kKeyLength, '\0');
    // PKCS5_PBKDF2_HMAC reports success as 1. A missing library counts as 0 and gives an empty
    // key.
    const int ok = c ? c->pbkdf2(text.constData(), int(text.size()),
                                 reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()),
                                 iterationCount(scheme), c->sha256(), kKeyLength,
                                 reinterpret_cast<unsigned char*>(key.data()))
                     : 0;
    // Overwrites the UTF-8 copy of the password on both the success and the failure path.
    text.fill('\0');
    if (ok != 1)
        return {};
    return key;
}

QString storedHashOfKey(const QByteArray& key, Scheme scheme)
{
    if (key.isEmpty())
        return {};
    // The 32-byte digest is 43 characters of unpadded Base64. With the 4-character prefix that
    // makes 47, which is kStoredHashLength.
    const QByteArray h = sha256(key).toBase64(QByteArray::OmitTrailingEquals);
    return QLatin1String(prefixOf(scheme)) + QString::fromLatin1(h);
}

QString storedHash(const QString& password, const QByteArray& salt, Scheme scheme)
{
    return storedHashOfKey(derivedKey(password, salt, scheme), scheme);
}

bool isStoredHash(const QString& value)
{
    return value.startsWith(QLatin1String(kHashPrefix)) || isOldHash(value);
}

bool isOldHash(const QString& value)
{
    return value.startsWith(QLatin1String(kHashPrefixV1));
}

bool samePassword(const QString& typed, const QString& setting)
{
    // The setting is normalized the same way as the typed text. A setting that is blank after
    // normalization never matches, even a blank typed password.
    const QString wanted = normalizedPassword(setting);
    if (wanted.isEmpty())
        return false;
    const Crypto* c = crypto();
    // Without the library the check fails and does not fall back to a plain comparison.
    if (!c)
        return false;
    // Digests of equal length: the comparison reveals neither length nor the first difference.
    return c->memcmp(sha256(normalizedPassword(typed).toUtf8()).constData(),
                         sha256(wanted.toUtf8()).constData(), kDigestLength) == 0;
}

QString autoLoginSecret(const QByteArray& key, SecretKind kind)
{
    const char letter = kindLetter(kind);
    if (key.isEmpty() || !letter)
        return {};
    // Example layout: "$k1$u$" followed by 44 Base64 characters for the 32-byte key, 50 characters
    // in all.
    return QLatin1String(kKeyPrefix) + QLatin1Char(letter) + QLatin1Char('$') + QString::fromLatin1(key.toBase64());
}

bool isAutoLoginKey(const QString& value)
{
    return value.startsWith(QLatin1String(kKeyPrefix));
}

QByteArray keyFromAutoLoginSecret(const QString& value, SecretKind* kind)
{
    // kind stays Unknown on every failure; it is set to the found kind only when the whole secret
    // parses.
    if (kind)
        *kind = SecretKind::Unknown;
    if (!isAutoLoginKey(value))
        return {};
    QString rest = value.mid(int(qstrlen(kKeyPrefix)));
    // A kind letter and "$" (Base64 holds no "$"); none in a kind-less secret.
    SecretKind found = SecretKind::Unknown;
    // A "$" in second place marks a kind letter in first place, and an unknown letter rejects the
    // secret. Without that "$", the whole rest is read as the Base64 of a kind-less secret.
    if (rest.size() >= 2 && rest[1] == QLatin1Char('$')) {
        for (SecretKind k : {SecretKind::User, SecretKind::Special, SecretKind::Emergency})
            if (rest[0] == QLatin1Char(kindLetter(k)))
                found = k;
        if (found == SecretKind::Unknown)
            return {};
        rest = rest.mid(2);
    }
    QByteArray key;
    // Besides being strict Base64, the text must decode to exactly 32 bytes.
    if (!decodeBase64Strict(rest.toLatin1(), &key) || key.size() != kKeyLength)
        return {};
    if (kind)
        *kind = found;
    return key;
}

bool decodeBase64Strict(const QByteArray& text, QByteArray* out)
{
    // Cleared first, so out is empty whenever false is returned.
    out->clear();
    // 32 bytes encode as 44 characters, a multiple of 4.
    if (text.size() % 4 != 0)
        return false;
    // "=" only as the last one or two characters.
    qsizetype pad = 0;
    // At most two trailing "=" are counted. A third one, or an "=" anywhere else, then fails the
    // alphabet check.
    while (pad < 2 && pad < text.size() && text[text.size() - 1 - pad] == '=')
        ++pad;
    for (qsizetype i = 0; i < text.size() - pad; ++i) {
        const char c = text[i];
        const bool inAlphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')
                                || (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (!inAlphabet)
            return false;
    }
    *out = QByteArray::fromBase64(text);
    return true;
}

QByteArray databaseSalt(tdb::Database& db, QString* error)
{
    QString reason;
    QByteArray salt;
    try {
        // Runs in its own read-only read-committed transaction, apart from any transaction the
        // caller has open.
        tdb::Transaction tra(db, tdb::TransactionOptions::readOnlyCommitted());
        tra.start();
        tdb::Query q(db, tra);
        q.setSql(QStringLiteral("select salt from ln_salt where id = 1"));
        q.exec();
        if (!q.eof())
            salt = q.field(0).asString().trimmed().toLatin1();
        q.close();
        tra.commit();
        // A missing row and a blank salt both give an empty salt with this reason.
        if (salt.isEmpty())
            reason = QStringLiteral("Baza danych nie ma soli haseł (tabela LN_SALT, wiersz 1).");
    } catch (const tdb::Error& e) {
        reason = e.message();
        salt.clear();
    }
    // *error is always written, and is empty on success.
    if (error)
        *error = reason;
    return salt;
}

bool sameKey(const QByteArray& a, const QByteArray& b)
{
    // Different lengths and empty keys return false at once, without a comparison.
    if (a.size() != b.size() || a.isEmpty())
        return false;
    const Crypto* c = crypto();
    return c && c->memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

int iterationCount(Scheme scheme)
{
    const int real = scheme == Scheme::V1 ? 100000 : 600000;
    // With divisor 1000, V1 runs 100 and V2 600 iterations. The floor of 1 stops a very large
    // divisor from giving 0.
    return std::max(1, real / g_iterationDivisor);
}

void setIterationDivisorForTests(int divisor)
{
    g_iterationDivisor = std::max(1, divisor);
}

int derivationCount()
{
    return g_derivations.load();
}

} // namespace passhash
