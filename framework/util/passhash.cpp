#include "framework/util/passhash.h"

#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

namespace passhash {
namespace {

constexpr int kIterations = 100000;
constexpr int kKeyLength = 32;

} // namespace

QByteArray derivedKey(const QString& password, const QByteArray& salt)
{
    if (salt.isEmpty())
        return {};
    const QByteArray text = password.toUpper().toUtf8();
    QByteArray key(kKeyLength, '\0');
    const int ok = PKCS5_PBKDF2_HMAC(text.constData(), int(text.size()),
                                     reinterpret_cast<const unsigned char*>(salt.constData()),
                                     int(salt.size()), kIterations, EVP_sha256(), kKeyLength,
                                     reinterpret_cast<unsigned char*>(key.data()));
    if (ok != 1)
        return {};
    return key;
}

QString storedHashOfKey(const QByteArray& key)
{
    if (key.isEmpty())
        return {};
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(key.constData()), size_t(key.size()), digest);
    const QByteArray h = QByteArray(reinterpret_cast<const char*>(digest), SHA256_DIGEST_LENGTH)
                             .toBase64(QByteArray::OmitTrailingEquals);
    return QLatin1String(kHashPrefix) + QString::fromLatin1(h);
}

QString storedHash(const QString& password, const QByteArray& salt)
{
    return storedHashOfKey(derivedKey(password, salt));
}

bool isStoredHash(const QString& value)
{
    return value.startsWith(QLatin1String(kHashPrefix));
}

QString autoLoginSecret(const QByteArray& key)
{
    if (key.isEmpty())
        return {};
    return QLatin1String(kKeyPrefix) + QString::fromLatin1(key.toBase64());
}

bool isAutoLoginKey(const QString& value)
{
    return value.startsWith(QLatin1String(kKeyPrefix));
}

QByteArray keyFromAutoLoginSecret(const QString& value)
{
    if (!isAutoLoginKey(value))
        return {};
    QByteArray key;
    if (!decodeBase64Strict(value.mid(int(qstrlen(kKeyPrefix))).toLatin1(), &key)
        || key.size() != kKeyLength)
        return {};
    return key;
}

bool decodeBase64Strict(const QByteArray& text, QByteArray* out)
{
    out->clear();
    if (text.size() % 4 != 0)
        return false;
    // "=" only as the last one or two characters.
    qsizetype pad = 0;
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

QByteArray databaseSalt(tdb::Database& db)
{
    try {
        tdb::Transaction tra(db, tdb::TransactionOptions::readOnlyCommitted());
        tra.start();
        tdb::Query q(db, tra);
        q.setSql(QStringLiteral("select salt from ln_salt where id = 1"));
        q.exec();
        if (q.eof())
            return {};
        return q.field(0).asString().trimmed().toLatin1();
    } catch (const tdb::Error&) {
        return {};
    }
}

bool sameKey(const QByteArray& a, const QByteArray& b)
{
    return a.size() == b.size() && !a.isEmpty()
           && CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

} // namespace passhash
