// Record codes: the code of an id, the id of a code, and EAN-13 / EAN-8 checks.
#include "framework/util/code_ean.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// One row holds an id and the EAN-13 text expected for it. An empty text means no code is made.
struct CreateCase {
    int id;
    const char* code;
};

TEST(CodeEan, CodeOfAnId)
{
    // From the cases, the first twelve digits are "2" followed by the id padded to eleven digits,
    // then the check digit. For id 1 the digits are 2, 0 … 0, 1. The weighted sum is 2·1 + 1·3 =
    // 5, so the check digit is (10 − 5) mod 10 = 5. Negative ids give an empty text.
    const CreateCase cases[] = {
        {1, "2000000000015"},
        {1234, "2000000012346"},
        {0, "2000000000008"},
        {2147483600, "2021474836009"},
        {INT_MAX, "2021474836474"},
        {-1, ""},
        {INT_MIN, ""},
    };
    for (const CreateCase& c : cases)
        EXPECT_EQ(Code_Ean->Ean13Create(c.id), QString::fromLatin1(c.code)) << c.id;
}

// The id is −1 when the text gives none. valid tells whether the text passes the EAN-13 check.
struct DecodeCase {
    QString text;
    int id;
    bool valid;
};

TEST(CodeEan, IdOfACodeAndItsCheck)
{
    // Per these cases, the id is read from digits 2 to 12, with the lead and check digits dropped.
    // "4006381333931" gives 00638133393, which is 638133393. 2147483600 still validates but
    // decodes to −1, so the largest id read is 2147483599. "5901234123457" gives 90123412345,
    // which is past that limit and so −1. Non-digits, a bad check digit and wrong lengths fail
    // both ways.
    const DecodeCase cases[] = {
        {QStringLiteral("2000000000015"), 1, true},
        {Code_Ean->Ean13Create(2147483599), 2147483599, true},
        // Encodes, but lies past the largest id.
        {Code_Ean->Ean13Create(2147483600), -1, true},
        // Retail codes: positions 2 to 12, or too large.
        {QStringLiteral("4006381333931"), 638133393, true},
        {QStringLiteral("5901234123457"), -1, true},
        {QStringLiteral("20000000000A5"), -1, false},
        {QStringLiteral("200000000001") + QChar(0x0665), -1, false},   // ARABIC-INDIC DIGIT FIVE
        {QStringLiteral("2000000000016"), -1, false},
        {QStringLiteral("200000000001"), -1, false},
        {QStringLiteral("20000000000150"), -1, false},
        {QString(), -1, false},
    };
    for (const DecodeCase& c : cases) {
        EXPECT_EQ(Code_Ean->Ean13IDEncode(c.text), c.id) << c.text.toStdString();
        EXPECT_EQ(Code_Ean->EAN13Validator(c.text), c.valid) << c.text.toStdString();
    }
    // After a passing check, EAN13 holds the digits of the code just checked, one digit per
    // element. Here index 0 holds the lead digit 4 and index 12 the check digit 1.
    ASSERT_TRUE(Code_Ean->EAN13Validator(QStringLiteral("4006381333931")));
    EXPECT_EQ(Code_Ean->EAN13[0], 4);
    EXPECT_EQ(Code_Ean->EAN13[12], 1);
}

TEST(CodeEan, Ean8Check)
{
    // The EAN-8 check takes exactly eight digits, and the last one must match the check.
    const std::pair<QString, bool> cases[] = {
        {QStringLiteral("96385074"), true},
        {QStringLiteral("40170725"), true},
        {QStringLiteral("96385075"), false},
        {QStringLiteral("9638507"), false},
        {QStringLiteral("963850740"), false},
        {QStringLiteral("9638507a"), false},
    };
    for (const auto& [text, valid] : cases)
        EXPECT_EQ(Code_Ean->EAN8Validator(text), valid) << text.toStdString();
    ASSERT_TRUE(Code_Ean->EAN8Validator(QStringLiteral("96385074")));
    // A passing check likewise leaves the code's digits in EAN8, index 0 holding 9 and index 7
    // holding 4.
    EXPECT_EQ(Code_Ean->EAN8[0], 9);
    EXPECT_EQ(Code_Ean->EAN8[7], 4);
}

} // namespace
