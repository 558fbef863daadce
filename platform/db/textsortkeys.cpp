/*
 * Builds sort keys for a column of texts. calibrate ranks characters by asking the collator, and
 * forCp1250 carries those ranks over to CP1250 bytes. build stores every row's rank string in one
 * flat byte array with offsets; if any character has rank 0, every row falls back to the
 * collator's own sort keys. compare uses whichever form the last build produced. The collator and
 * the rank table are held by reference and must outlive the object.
 */
#include "platform/db/textsortkeys.h"

#include "platform/db/cp1250.h"

#include <algorithm>
#include <cstring>

namespace tdb {

TextSortKeys::RankTable TextSortKeys::calibrate(const QCollator& collator)
{
    RankTable ranks{};
    std::vector<QString> chars;
    // Only printable ASCII and the listed accented letters can get a rank; every other character
    // stays at 0 and forces the fallback.
    for (char16_t c = 0x20; c < 0x7F; ++c)
        chars.push_back(QString(QChar(c)));
    for (const QChar c : QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ"))
        chars.push_back(QString(c));
    // stable_sort keeps characters the collator holds equal, such as "a" and "A" under a
    // case-blind collation, next to each other.
    std::stable_sort(chars.begin(), chars.end(),
                     [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    const QString& lowest = chars.front();
    const QString& highest = chars.back();
    // A character that sorts after the one before it only by an accent (a
    // later level) would not keep that order against a later character:
    // "eb" < "éa" though e < é. It then has no rank, and texts holding it
    // take the collation's keys.
    int rank = 0;
    QString previous;
    for (const QString& c : chars) {
        // A character equal to the last ranked one shares its rank; for example, "A" right after
        // "a" gets the same number.
        if (!previous.isEmpty() && collator.compare(previous, c) == 0) {
            ranks[c.at(0).unicode()] = uint8_t(rank);
            continue;
        }
        // The lowest and highest characters are appended to test whether the difference is a
        // primary one. If previous+highest still sorts at or after c+lowest, c is left unranked,
        // and previous stays the last ranked character.
        if (!previous.isEmpty() && collator.compare(previous + highest, c + lowest) >= 0)
            continue;
        // Ranks start at 1, and 0 means "no rank". With 95 ASCII and 18 accented candidates the
        // top rank is at most 113, which fits uint8_t.
        ranks[c.at(0).unicode()] = uint8_t(++rank);
        previous = c;
    }
    return ranks;
}

TextSortKeys::ByteRanks TextSortKeys::forCp1250(const RankTable& ranks)
{
    ByteRanks out{};
    // Byte 0 is skipped, so a NUL byte always forces the fallback, as do bytes that decode to more
    // than one unit or to a code point at or above kTableSize.
    for (int b = 1; b < 256; ++b) {
        const char c = char(b);
        const QString u = fromCp1250(&c, 1);
        if (u.size() == 1 && u.at(0).unicode() < kTableSize)
            out[size_t(b)] = ranks[u.at(0).unicode()];
    }
    return out;
}

bool TextSortKeys::buildByteRanks(int count, const ByteRanks& byteRanks,
                                  const std::function<QByteArrayView(int)>& bytes)
{
    starts_.reserve(size_t(count) + 1);
    for (int i = 0; i < count; ++i) {
        // starts_ gets one extra final entry, so compare can take row i's length as starts_[i+1] -
        // starts_[i].
        starts_.push_back(uint32_t(bytes_.size()));
        for (const char c : bytes(i)) {
            const uint8_t r = byteRanks[uint8_t(c)];
            // Returning early leaves bytes_ and starts_ partly filled; buildCollated clears both.
            if (r == 0)
                return false;
            bytes_.push_back(r);
        }
    }
    starts_.push_back(uint32_t(bytes_.size()));
    return true;
}

bool TextSortKeys::buildRanks(int count, const std::function<QString(int)>& text)
{
    starts_.reserve(size_t(count) + 1);
    for (int i = 0; i < count; ++i) {
        starts_.push_back(uint32_t(bytes_.size()));
        const QString s = text(i);
        for (const QChar c : s) {
            const char16_t u = c.unicode();
            const uint8_t r = u < kTableSize ? ranks_[u] : 0;
            if (r == 0)
                return false;
            bytes_.push_back(r);
        }
    }
    starts_.push_back(uint32_t(bytes_.size()));
    return true;
}

void TextSortKeys::build(int count, const std::function<QString(int)>& text)
{
    // All three stores are cleared, so a second build on the same object starts empty.
    bytes_.clear();
    starts_.clear();
    collated_.clear();
    if (!buildRanks(count, text))
        buildCollated(count, text);
}

void TextSortKeys::build(int count, const ByteRanks& byteRanks, const std::function<QByteArrayView(int)>& bytes,
                         const std::function<QString(int)>& text)
{
    bytes_.clear();
    starts_.clear();
    collated_.clear();
    if (!buildByteRanks(count, byteRanks, bytes))
        buildCollated(count, text);
}

void TextSortKeys::buildCollated(int count, const std::function<QString(int)>& text)
{
    bytes_.clear();
    // This frees the memory of a partly built rank array, which can be large for a long column.
    bytes_.shrink_to_fit();
    starts_.clear();
    // Every row is read again through text, including the rows buildRanks already read.
    collated_.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        collated_.push_back(collator_.sortKey(text(i)));
}

int TextSortKeys::compare(int a, int b) const
{
    if (!collated_.empty())
        return collated_[size_t(a)].compare(collated_[size_t(b)]);
    const uint32_t la = starts_[size_t(a) + 1] - starts_[size_t(a)];
    const uint32_t lb = starts_[size_t(b) + 1] - starts_[size_t(b)];
    const uint32_t common = std::min(la, lb);
    // Ranks rise in collation order, so memcmp over the common prefix orders the texts; for
    // example, [3,5] before [3,7]. A zero length skips the call.
    const int cmp = common == 0 ? 0 : std::memcmp(bytes_.data() + starts_[size_t(a)], bytes_.data() + starts_[size_t(b)], common);
    if (cmp != 0)
        return cmp;
    // When one key is a prefix of the other, the shorter sorts first: "ab" before "abc".
    return la < lb ? -1 : la > lb ? 1 : 0;
}

} // namespace tdb
