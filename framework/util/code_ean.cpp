/*
 * Builds EAN-13 codes of record ids, reads ids back from them and checks EAN-13 and EAN-8 check
 * digits. Each method fills the digit arrays of the TCode_Ean object, and Ean13IDEncode reads the
 * digits that EAN13Validator has just left in EAN13. WriteRecordCode puts an id's code into its
 * row through the shared Code_Ean.
 */
#include "framework/util/code_ean.h"

#include "platform/db/query.h"

namespace {

constexpr qint64 kFirstIdTooLarge = 2147483600;

// The check digit of the digits before it, weighted from the left by
// `firstWeight`, then the other of 1 and 3 in turn.
template <size_t N>
int checkDigit(const std::array<int, N>& digits, int firstWeight)
{
    int sum = 0;
    int weight = firstWeight;
    for (size_t i = 0; i + 1 < N; ++i) {
        sum += digits[i] * weight;
        // The weight 4 - weight alternates 1 and 3; the last slot, the check digit, is left out.
        weight = 4 - weight;
    }
    // The outer % 10 turns 10 into 0. For id 1234 the sum is 2 + 1 + 2*3 + 3 + 4*3 = 24, giving 6.
    return (10 - sum % 10) % 10;
}

// The text's digits into `digits` when it is exactly N ASCII digits.
template <size_t N>
bool readDigits(const QString& text, std::array<int, N>& digits)
{
    if (text.size() != qsizetype(N))
        return false;
    for (size_t i = 0; i < N; ++i) {
        const char16_t c = text.at(qsizetype(i)).unicode();
        if (c < u'0' || c > u'9')
            return false;
        digits[i] = c - u'0';
    }
    return true;
}

template <size_t N>
QString digitText(const std::array<int, N>& digits)
{
    QString s;
    s.reserve(qsizetype(N));
    for (int d : digits)
        s += QChar(u'0' + d);
    return s;
}

} // namespace

QString TCode_Ean::Ean13Create(int ID)
{
    if (ID < 0)
        return QString();
    EAN13.fill(0);
    int rest = ID;
    // Digits fill from position 11 leftwards; any non-negative int has at most 10 digits, so it
    // always fits in positions 2 to 11, and fill(0) supplies the leading zeros.
    for (int pos = 11; pos >= 2 && rest > 0; --pos) {
        EAN13[size_t(pos)] = rest % 10;
        rest /= 10;
    }
    EAN13[0] = 2;
    EAN13[1] = 0;
    EAN13[12] = checkDigit(EAN13, 1);
    return digitText(EAN13);
}

int TCode_Ean::Ean13IDEncode(const QString& EAN13Number)
{
    if (!EAN13Validator(EAN13Number))
        return -1;
    qint64 n = 0;
    // Positions 1 to 11 make up to 11 digits, beyond int range, hence qint64; position 1 is 0 in
    // codes made here.
    for (size_t i = 1; i <= 11; ++i)
        n = n * 10 + EAN13[i];
    return n >= kFirstIdTooLarge ? -1 : int(n);
}

bool TCode_Ean::EAN13Validator(const QString& EAN13Number)
{
    return readDigits(EAN13Number, EAN13) && EAN13[12] == checkDigit(EAN13, 1);
}

bool TCode_Ean::EAN8Validator(const QString& EAN8Number)
{
    return readDigits(EAN8Number, EAN8) && EAN8[7] == checkDigit(EAN8, 3);
}

TCode_Ean* const Code_Ean = new TCode_Ean;

void WriteRecordCode(tdb::Query& q, const QString& table, const QString& column, int id)
{
    q.setSql(QStringLiteral("update %1 set %2 = :code where id = :id").arg(table, column));
    q.setParam(QStringLiteral("code"), Code_Ean->Ean13Create(id));
    q.setParam(QStringLiteral("id"), id);
    q.exec();
    q.close();
}
