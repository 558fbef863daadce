/*
 * Checks password derivation and the texts built on it. derivedKey gives the PBKDF2 key for a
 * scheme, V1 or the current V2. storedHash gives the "$#n$" text kept for a password. Before
 * hashing, passwords ignore letter case and leading blanks but keep trailing ones, and
 * samePassword compares settings the same way. Auto-login secrets carry a key and its kind, and
 * decodeBase64Strict rejects any Base64 that is not exact. setIterationDivisorForTests is global
 * and is put back to 1 at the end of each test that changes it.
 */
#include "framework/util/passhash.h"

#include <gtest/gtest.h>

namespace {

// The salt holds a non-ASCII letter and is used as its UTF-8 bytes.
const QByteArray kSalt = QStringLiteral("sól-bazy").toUtf8();

// Runs at the real iteration counts: the reference values were computed
// outside this code (Python hashlib) for "ZAŻÓŁĆ1".
TEST(PassHash, MatchesIndependentPbkdf2AtTheRealCountsAndReadsThePasswordOneWay)
{
    // key is the Base64 of the derived key. hash is the full text storedHash must return.
    struct Case { passhash::Scheme scheme; const char* hash; const char* key; };
    const Case cases[] = {
        {passhash::Scheme::V1, "$#1$FxwE4QTt07CKEdIF/lNFDcYXA2AlAhqEeBv9Mvb2D6I",
         "mfhYVkmlSVui8tP1AQ3eaIEb6H6XQOmp0Haz7v40hpw="},
        {passhash::Scheme::V2, "$#2$r7yTp0NXNdm6RBUUEBt4BtUX3E8c+qPOZYp1pue7Ya8",
         "/kvdv8VfWlcEbJKLSGiVgFs1ZuAsRkMMy7WUADEJzcs="},
    };
    for (const Case& c : cases) {
        // The lower-case password gives the reference key, and every typed variant below gives the
        // same stored text.
        EXPECT_EQ(passhash::derivedKey(QStringLiteral("zażółć1"), kSalt, c.scheme).toBase64(), QByteArray(c.key));
        // Letter case and leading blanks do not count.
        for (const QString& typed : {QStringLiteral("ZAŻÓŁĆ1"), QStringLiteral("ZaŻółĆ1"), QStringLiteral("  \tzażółć1")})
            EXPECT_EQ(passhash::storedHash(typed, kSalt, c.scheme), QLatin1String(c.hash)) << typed.toStdString();
        // Both schemes give a stored text of the same length.
        EXPECT_EQ(QString::fromLatin1(c.hash).size(), passhash::kStoredHashLength);
    }
    // Without a scheme argument, storedHash uses the current scheme and so matches V2.
    EXPECT_EQ(passhash::storedHash(QStringLiteral("zażółć1"), kSalt), QLatin1String(cases[1].hash));   // current scheme
    EXPECT_LE(passhash::kStoredHashLength, 50);   // fits the alternative password column
}

TEST(PassHash, SaltAndPasswordChangeTheHashAndEmptyInputGivesNothing)
{
    // Divides the iteration counts by 1000 to keep this test fast. Only EXPECTs follow, so the
    // reset to 1 at the end is always reached and later tests run at the real counts.
    passhash::setIterationDivisorForTests(1000);
    const QString h = passhash::storedHash(QStringLiteral("abc"), kSalt);
    EXPECT_NE(h, passhash::storedHash(QStringLiteral("abc"), QByteArray("other")));
    EXPECT_NE(h, passhash::storedHash(QStringLiteral("abc "), kSalt));   // trailing blanks count
    // The same password and salt give a different text under V1.
    EXPECT_NE(h, passhash::storedHash(QStringLiteral("abc"), kSalt, passhash::Scheme::V1));
    // derivationCount counts derivations actually run. It shows that empty or blank passwords and
    // an empty salt return an empty key without deriving anything.
    const int before = passhash::derivationCount();
    for (const QString& empty : {QString(), QStringLiteral("   "), QStringLiteral(" \t")})
        EXPECT_TRUE(passhash::derivedKey(empty, kSalt).isEmpty());
    EXPECT_TRUE(passhash::derivedKey(QStringLiteral("abc"), QByteArray()).isEmpty());
    EXPECT_EQ(passhash::derivationCount(), before);   // nothing derived for them
    EXPECT_TRUE(passhash::isStoredHash(h));
    EXPECT_FALSE(passhash::isOldHash(h));
    // isOldHash is true for a V1 text and false for a current one.
    EXPECT_TRUE(passhash::isOldHash(passhash::storedHash(QStringLiteral("abc"), kSalt, passhash::Scheme::V1)));
    EXPECT_FALSE(passhash::isStoredHash(QStringLiteral("abc")));
    passhash::setIterationDivisorForTests(1);
}

TEST(PassHash, PasswordSettingsComparedAsTheLoginReadsThem)
{
    struct Case { const char* typed; const char* setting; bool same; };
    // Comparison follows the hashing rules: case and leading blanks are ignored, and trailing
    // blanks count. An empty or blank setting never matches anything.
    const Case cases[] = {
        {"qzvalmip", "QZVALMIP", true},
        {"  QZVALMIP", "QZVALMIP", true},
        {"QZVALMIP ", "QZVALMIP", false},   // trailing blanks count
        {"QZVALMI", "QZVALMIP", false},
        {"", "", false},                     // an empty setting never matches
        {"  ", "", false},
        {"x", "", false},
        {"", "  ", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(passhash::samePassword(QString::fromUtf8(c.typed), QString::fromUtf8(c.setting)), c.same)
            << c.typed << " / " << c.setting;
}

TEST(PassHash, AutoLoginSecretCarriesTheKeyAndItsKindOnly)
{
    using passhash::SecretKind;
    passhash::setIterationDivisorForTests(1000);
    const QByteArray k = passhash::derivedKey(QStringLiteral("abc"), kSalt);
    for (SecretKind kind : {SecretKind::User, SecretKind::Special, SecretKind::Emergency}) {
        // For each of the three kinds, the secret round-trips both key and kind, and it holds no
        // trace of the password.
        const QString secret = passhash::autoLoginSecret(k, kind);
        EXPECT_TRUE(passhash::isAutoLoginKey(secret));
        EXPECT_FALSE(secret.contains(QStringLiteral("abc"), Qt::CaseInsensitive));
        SecretKind read = SecretKind::Unknown;
        EXPECT_EQ(passhash::keyFromAutoLoginSecret(secret, &read), k);
        EXPECT_EQ(read, kind);
    }
    // The Unknown kind gets no secret.
    EXPECT_TRUE(passhash::autoLoginSecret(k, SecretKind::Unknown).isEmpty());

    struct Case { QString value; bool key; SecretKind kind; };
    // A prefix followed by only Base64 is read as a key of Unknown kind. An unknown kind letter,
    // the stored text of the key, a short payload and bare Base64 are all refused.
    const Case cases[] = {
        {QLatin1String(passhash::kKeyPrefix) + QString::fromLatin1(k.toBase64()), true, SecretKind::Unknown},   // kind-less
        {QLatin1String(passhash::kKeyPrefix) + "x$" + QString::fromLatin1(k.toBase64()), false, SecretKind::Unknown},
        {passhash::storedHashOfKey(k), false, SecretKind::Unknown},   // the stored H is no secret
        {QStringLiteral("$k1$YWJj"), false, SecretKind::Unknown},     // wrong length
        {QStringLiteral("$k1$u$YWJj"), false, SecretKind::Unknown},
        {QStringLiteral("YWJj"), false, SecretKind::Unknown},         // legacy Base64
    };
    for (const Case& c : cases) {
        // read starts as User, so the test sees it reset to Unknown both for a kind-less key and
        // on refusal.
        SecretKind read = SecretKind::User;
        EXPECT_EQ(passhash::keyFromAutoLoginSecret(c.value, &read) == k, c.key) << c.value.toStdString();
        EXPECT_EQ(read, c.kind) << c.value.toStdString();
    }
    EXPECT_TRUE(passhash::sameKey(k, QByteArray(k)));
    // Two empty keys never count as the same.
    EXPECT_FALSE(passhash::sameKey(QByteArray(), QByteArray()));
    passhash::setIterationDivisorForTests(1);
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
        // out starts as "x", so each case shows that out is overwritten. On failure it is left
        // empty.
        QByteArray out("x");
        EXPECT_EQ(passhash::decodeBase64Strict(QByteArray(c.text), &out), c.ok) << c.text;
        EXPECT_EQ(out, QByteArray(c.decoded)) << c.text;
    }
}

} // namespace
