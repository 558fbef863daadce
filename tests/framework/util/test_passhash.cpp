#include "framework/util/passhash.h"

#include <gtest/gtest.h>

namespace {

const QByteArray kSalt = QStringLiteral("sól-bazy").toUtf8();

TEST(PassHash, MatchesIndependentPbkdf2AndIgnoresLetterCase)
{
    // Reference values computed outside this code (Python hashlib) for "ZAŻÓŁĆ1".
    const QString expected = QStringLiteral("$#1$FxwE4QTt07CKEdIF/lNFDcYXA2AlAhqEeBv9Mvb2D6I");
    for (const QString& typed : {QStringLiteral("zażółć1"), QStringLiteral("ZAŻÓŁĆ1"), QStringLiteral("ZaŻółĆ1")})
        EXPECT_EQ(passhash::storedHash(typed, kSalt), expected) << typed.toStdString();
    EXPECT_EQ(passhash::derivedKey(QStringLiteral("zażółć1"), kSalt).toBase64(),
              QByteArray("mfhYVkmlSVui8tP1AQ3eaIEb6H6XQOmp0Haz7v40hpw="));
    EXPECT_EQ(expected.size(), passhash::kStoredHashLength);
    EXPECT_LE(passhash::kStoredHashLength, 50);   // fits the alternative password column
}

TEST(PassHash, SaltAndPasswordChangeTheHashAndEmptySaltGivesNothing)
{
    const QString h = passhash::storedHash(QStringLiteral("abc"), kSalt);
    EXPECT_NE(h, passhash::storedHash(QStringLiteral("abc"), QByteArray("other")));
    EXPECT_NE(h, passhash::storedHash(QStringLiteral("abc "), kSalt));   // trailing blanks count
    EXPECT_TRUE(passhash::derivedKey(QStringLiteral("abc"), QByteArray()).isEmpty());
    EXPECT_TRUE(passhash::storedHash(QStringLiteral("abc"), QByteArray()).isEmpty());
    EXPECT_TRUE(passhash::isStoredHash(h));
    EXPECT_FALSE(passhash::isStoredHash(QStringLiteral("abc")));
}

TEST(PassHash, AutoLoginSecretCarriesTheKeyOnly)
{
    const QByteArray k = passhash::derivedKey(QStringLiteral("abc"), kSalt);
    const QString secret = passhash::autoLoginSecret(k);
    EXPECT_TRUE(passhash::isAutoLoginKey(secret));
    EXPECT_FALSE(secret.contains(QStringLiteral("abc"), Qt::CaseInsensitive));
    EXPECT_EQ(passhash::keyFromAutoLoginSecret(secret), k);
    EXPECT_TRUE(passhash::sameKey(passhash::keyFromAutoLoginSecret(secret), k));
    // The stored H is no secret: it does not read as a key.
    EXPECT_TRUE(passhash::keyFromAutoLoginSecret(passhash::storedHashOfKey(k)).isEmpty());
    EXPECT_TRUE(passhash::keyFromAutoLoginSecret(QStringLiteral("$k1$YWJj")).isEmpty());   // wrong length
    EXPECT_TRUE(passhash::keyFromAutoLoginSecret(QStringLiteral("YWJj")).isEmpty());       // legacy Base64
    EXPECT_FALSE(passhash::sameKey(QByteArray(), QByteArray()));
}

TEST(PassHash, StrictBase64)
{
    struct Case { const char* text; bool ok; const char* decoded; };
    const Case cases[] = {
        {"", true, ""},
        {"dSRw", true, "u$p"},
        {"YWI=", true, "ab"},
        {"YQ==", true, "a"},
        {"YWJ", false, ""},        // length not a multiple of 4
        {"YW J", false, ""},       // blank
        {"YW-J", false, ""},       // URL alphabet
        {"Y=WI", false, ""},       // padding inside
        {"Y===", false, ""},
    };
    for (const Case& c : cases) {
        QByteArray out("x");
        EXPECT_EQ(passhash::decodeBase64Strict(QByteArray(c.text), &out), c.ok) << c.text;
        EXPECT_EQ(out, QByteArray(c.decoded)) << c.text;
    }
}

} // namespace
