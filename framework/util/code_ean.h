#pragma once
// EAN-13 codes of record ids and EAN-13 / EAN-8 check digits.
//
// A record's code is "2", "0", the id in ten digits (zero-filled on the
// left) and the check digit: id 1234 gives 2000000012346. Decoding reads
// positions 2 to 12 of any valid EAN-13, so a retail code decodes to that
// number, or to -1 when it is too large for an id. Check digits follow GS1:
// weights 1, 3, 1, 3 ... from the left for EAN-13 and 3, 1, 3, 1 ... for
// EAN-8; the check digit is (10 - weighted sum mod 10) mod 10. Only the
// ASCII digits 0-9 count as digits.
#include <QString>

#include <array>

namespace tdb { class Query; }

class TCode_Ean {
public:
    // Digits of the last EAN-13 handled and of the last EAN-8 checked.
    std::array<int, 13> EAN13{};
    std::array<int, 8> EAN8{};
    bool valid = false;
    QString EAN13str;

    // The code of a record id; empty for a negative id.
    QString Ean13Create(int ID);
    // The record id of a code; -1 when the text is no valid EAN-13 or its
    // positions 2 to 12 hold 2,147,483,600 or more.
    int Ean13IDEncode(const QString& EAN13Number);
    // 13 digits with a correct check digit; the digits are left in EAN13.
    bool EAN13Validator(const QString& EAN13Number);
    // 8 digits with a correct check digit; the digits are left in EAN8.
    bool EAN8Validator(const QString& EAN8Number);
};

// Created at load, never freed. Each deliverable has its own.
extern TCode_Ean* const Code_Ean;

// Writes the code of row id (Ean13Create) into its column of table, by q in
// q's transaction.
void WriteRecordCode(tdb::Query& q, const QString& table, const QString& column, int id);
