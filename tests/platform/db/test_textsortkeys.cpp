// Sort keys of texts against the Polish case-blind collation they stand for:
// every pair of keys compares as the collation compares the two texts, on the
// rank keys and on the collation's own keys a column falls back to, built
// from the texts and from their stored CP1250 bytes.
#include "platform/db/textsortkeys.h"

#include "platform/db/cp1250.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QRandomGenerator>

using tdb::TextSortKeys;

namespace {

const QCollator& polish()
{
    static const QCollator c = [] {
        QCollator x(QLocale(QLocale::Polish, QLocale::Poland));
        x.setCaseSensitivity(Qt::CaseInsensitive);
        return x;
    }();
    return c;
}

int sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// Texts of up to six characters of alphabet, with shared beginnings, case
// twins and prefixes of each other among them.
QStringList texts(const QString& alphabet, int count)
{
    QRandomGenerator gen(4711);
    QStringList out;
    for (int i = 0; i < count; ++i) {
        QString s;
        const int n = int(gen.bounded(7));
        for (int k = 0; k < n; ++k)
            s += alphabet.at(int(gen.bounded(alphabet.size())));
        out << s;
        if (i % 5 == 0)
            out << s.toUpper() << s.left(n / 2) << s + QStringLiteral(" 1");
    }
    return out;
}

} // namespace

TEST(TextSortKeys, KeysCompareAsTheCollation)
{
    static const TextSortKeys::RankTable ranks = TextSortKeys::calibrate(polish());
    const struct {
        const char* alphabet;
        bool byRanks;
    } cases[] = {
        {"aAąĄbcćCĆeęlłLŁnńoóOÓsśzźżŻ", true},
        {"aB0 9-_.,/()[]#%&*+<=>@zZ'\"!?:;", true},
        {"aąeę ółz1-", true},
        {" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~", true},
        {"aeéoöüß ęł", false},   // letters the rank table does not hold
        {"ab\u00a0c\u0301d", false},   // a no-break blank, a combining accent
    };
    static const TextSortKeys::ByteRanks byteRanks = TextSortKeys::forCp1250(ranks);
    for (const auto& c : cases) {
        const QStringList t = texts(QString::fromUtf8(c.alphabet), 300);
        std::vector<QByteArray> stored;
        for (const QString& s : t) {
            QByteArray b;
            if (tdb::toCp1250Checked(s, &b))
                stored.push_back(b);
        }
        TextSortKeys fromText(polish(), ranks);
        fromText.build(int(t.size()), [&t](int i) { return t[i]; });
        TextSortKeys fromBytes(polish(), ranks);
        // Only texts CP1250 holds are stored as bytes.
        const bool storable = stored.size() == size_t(t.size());
        if (storable)
            fromBytes.build(int(t.size()), byteRanks, [&stored](int i) { return QByteArrayView(stored[size_t(i)]); },
                            [&t](int i) { return t[i]; });
        for (const TextSortKeys* keys : {&fromText, storable ? &fromBytes : nullptr}) {
            if (!keys)
                continue;
            EXPECT_EQ(keys->byRanks(), c.byRanks) << c.alphabet;
            int wrong = 0;
            for (int a = 0; a < t.size(); ++a)
                for (int b = 0; b < t.size(); ++b)
                    if (sign(keys->compare(a, b)) != sign(polish().compare(t[a], t[b])) && ++wrong <= 3)
                        ADD_FAILURE() << qPrintable(t[a]) << " vs " << qPrintable(t[b]) << " in " << c.alphabet;
            EXPECT_EQ(wrong, 0) << c.alphabet;
        }
    }
}
