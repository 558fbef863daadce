// Reading and writing of rights strings by the rights form.
#include "dialogs_library/personel_logic.h"

#include <gtest/gtest.h>

namespace {

// Builds the 31-slot checked array with the given indices set. Slot n stands for right n, so the
// cases here use 1 to 30, and every index must lie in 0..30.
std::array<bool, 31> rightsOf(std::initializer_list<int> granted)
{
    std::array<bool, 31> r{};
    for (int n : granted)
        r[size_t(n)] = true;
    return r;
}

} // namespace

TEST(PersonelRightsString, DecodesAsTheListsAllow)
{
    // Thirty characters, one per right, where character k (counting from 1) is right k. The '.'
    // characters at 1, 3 and 30 give rights 1, 3 and 30; each ',' leaves its right unchecked.
    const QString thirty = QStringLiteral(".,.,,,,,,,,,,,,,,,,,,,,,,,,,,.");
    // Thirty granted rights, then 'x' and one character per list: '1', 'a', '9' and '3'.
    const QString dots35 = QString(30, QLatin1Char('.')) + QStringLiteral("x1a93");
    struct Case {
        const char* what;
        QString dkey;
        int max;
        // Entry counts of the four lists. A count of 0 makes that list read -1, and a digit at or
        // above the count reads 0.
        std::array<int, 4> counts;
        std::array<bool, 31> checked;
        std::array<int, 4> chosen;
    };
    const Case cases[] = {
        {"30 characters: every list on 0", thirty, 30, {3, 3, 3, 3}, rightsOf({1, 3, 30}), {0, 0, 0, 0}},
        {"a digit beyond a two-entry list falls back to 0", QString(30, QLatin1Char(',')) + QStringLiteral("x2000"), 0,
         {2, 0, 0, 0}, {}, {0, -1, -1, -1}},
        {"digits of four lists, a letter reads 0", dots35, 2, {10, 10, 10, 10}, rightsOf({1, 2}), {1, 0, 9, 3}},
        {"a digit 9 on a short list", dots35, 0, {2, 2, 5, 4}, {}, {1, 0, 0, 3}},
        {"only '.' is granted", QStringLiteral("+Xx.1 .") + QString(23, QLatin1Char('*')), 30, {0, 0, 0, 0},
         rightsOf({4, 7}), {-1, -1, -1, -1}},
        {"rights above max stay unchecked", QString(30, QLatin1Char('.')), 3, {}, rightsOf({1, 2, 3}), {-1, -1, -1, -1}},
        {"no string: nothing granted, lists on 0", QString(), 30, {1, 4, 0, 0}, {}, {0, 0, -1, -1}},
        {"a short string reads as extended", QStringLiteral(".."), 30, {5, 0, 0, 0}, rightsOf({1, 2}), {0, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TPersonelRights st = dekoduj(c.dkey, c.max, c.counts);
        EXPECT_EQ(st.checked, c.checked);
        EXPECT_EQ(st.chosen, c.chosen);
    }
}

TEST(PersonelRightsString, EncodesEveryRowAndOneDigitPerList)
{
    TPersonelRights st;
    st.checked = rightsOf({1, 2, 30});
    st.chosen = {7, -1, 0, 9};
    const QString s = koduj(st);
    // Thirty right characters, then 'x' and four digits, so the string is 35 characters long. The
    // chosen -1 is written as '0'.
    EXPECT_EQ(s, QStringLiteral("..") + QString(27, QLatin1Char(',')) + QStringLiteral(".x7009"));
    EXPECT_EQ(s.size(), 35);

    // What is written reads back the same.
    const TPersonelRights back = dekoduj(s, 30, {10, 0, 1, 10});
    EXPECT_EQ(back.checked, st.checked);
    EXPECT_EQ(back.chosen, st.chosen);
}

TEST(PersonelRightsString, AListOffersItsFirstTenEntries)
{
    const QStringList twelve = personel_ListEntries(QStringLiteral("a,b,c,d,e,f,g,h,i,j,k,l"));
    EXPECT_EQ(twelve.size(), 10);
    EXPECT_EQ(twelve.last(), QStringLiteral("j"));
    EXPECT_TRUE(personel_ListEntries(QString()).isEmpty());
    EXPECT_EQ(personel_ListEntries(QStringLiteral("Mechanik,Kierownik zmiany")),
              (QStringList{QStringLiteral("Mechanik"), QStringLiteral("Kierownik zmiany")}));
    // The tenth entry, chosen and written, reads back as the tenth.
    TPersonelRights st;
    st.chosen = {9, -1, -1, -1};
    // The twelve entries are cut to 10, so index 9 is still in range and survives the round trip.
    EXPECT_EQ(dekoduj(koduj(st), 0, {int(twelve.size()), 0, 0, 0}).chosen[0], 9);
}
