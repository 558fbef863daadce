#pragma once
// Sort keys of a column of texts that compare as a collation compares the
// texts. A collation that orders a set of characters one by one (each its
// own weight, case-blind pairs equal, no contractions) orders texts made of
// them as their strings of character ranks do; such a text gets a key of one
// byte per character, read from a rank table calibrated against the
// collation itself. When a text holds any other character, the whole column
// takes the collation's own keys, so that keys of one column always compare.
#include <QByteArrayView>
#include <QCollator>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace tdb {

class TextSortKeys {
public:
    // Ranks of the characters below kTableSize the collation orders one by
    // one: 1.. in collation order, equal for characters it holds equal; 0 for
    // the rest.
    static constexpr int kTableSize = 0x180;
    using RankTable = std::array<uint8_t, kTableSize>;
    static RankTable calibrate(const QCollator& collator);

    // The same ranks for the bytes of CP1250 text.
    using ByteRanks = std::array<uint8_t, 256>;
    static ByteRanks forCp1250(const RankTable& ranks);

    TextSortKeys(const QCollator& collator, const RankTable& ranks) : collator_(collator), ranks_(ranks) {}
    // Keys of count texts; text(i) may be called twice for a row.
    void build(int count, const std::function<QString(int)>& text);
    // The same for texts stored as CP1250 bytes: bytes(i) is row i's text
    // under the byte ranks, text(i) the same text read when the column
    // falls back to the collation's keys.
    void build(int count, const ByteRanks& byteRanks, const std::function<QByteArrayView(int)>& bytes,
               const std::function<QString(int)>& text);
    // <0, 0, >0 as the collation compares texts a and b.
    int compare(int a, int b) const;
    bool byRanks() const { return collated_.empty(); }

private:
    bool buildRanks(int count, const std::function<QString(int)>& text);
    bool buildByteRanks(int count, const ByteRanks& byteRanks, const std::function<QByteArrayView(int)>& bytes);
    void buildCollated(int count, const std::function<QString(int)>& text);

    const QCollator& collator_;
    const RankTable& ranks_;
    std::vector<uint8_t> bytes_;      // the rank keys one after another
    std::vector<uint32_t> starts_;    // row -> its key in bytes_; one more at the end
    std::vector<QCollatorSortKey> collated_;
};

} // namespace tdb
