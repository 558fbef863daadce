// Bound-widget adapters through their one interface: the value each control
// writes for what it was given, what it shows, its empty test, and read-only
// controls that take no typing.
#include "framework/dataui/boundwidget.h"
#include "framework/dataui/multiedit.h"
#include "platform/db/daycount.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The controls of one case, freed with it.
struct Controls {
    // Each case makes its own Controls inside the loop, so every widget made here is destroyed
    // when that case ends.
    std::vector<std::unique_ptr<QWidget>> owned;
    template <class W>
    W* make()
    {
        // The new widget is stored as a QWidget pointer; the static_cast hands back that same
        // object as the W just made.
        owned.push_back(std::make_unique<W>());
        return static_cast<W*>(owned.back().get());
    }
    // The list has three entries at positions 0, 1 and 2, so the position-bound case below gets
    // "trzecia" for 2. The text-bound list cases use "druga" from it.
    TMultiEdit* panel(TMultiEditTyp mode)
    {
        auto* me = make<TMultiEdit>();
        me->setMeMode(mode);
        me->setVList({"pierwsza", "druga", "trzecia"});
        return me;
    }
};

using Maker = std::function<std::unique_ptr<TBoundWidget>(Controls&)>;

// Binds a fresh panel of the given mode to column "POLE" with the binding's default options, for
// cases that need nothing else.
Maker plain(TMultiEditTyp mode)
{
    return [mode](Controls& c) { return std::make_unique<TMultiEditBinding>(c.panel(mode), "POLE"); };
}

// The text a control shows.
QString shown(QWidget* w)
{
    // TMultiEdit is tried first and read through its inner edit. Any widget matching none of the
    // three casts shows an empty string.
    if (auto* me = qobject_cast<TMultiEdit*>(w))
        return me->edit()->text();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
        return memo->toPlainText();
    if (auto* cb = qobject_cast<QComboBox*>(w))
        return cb->currentText();
    return {};
}

TEST(BoundWidget, EachAdapterWritesWhatItWasGivenInTheColumnsType)
{
    const QDateTime day(QDate(2024, 3, 15), QTime(0, 0));
    const QDateTime moment(QDate(2023, 11, 2), QTime(10, 30, 15));
    // The date-time for day count 0, which the cases label 1899-12-30; date and date-time controls
    // are expected to read it back as NULL and show dashes.
    const QDateTime zero = tdb::dateTimeFromDays(0);
    struct Case {
        const char* name;
        Maker make;
        QVariant given;
        QVariant written;
        QString text;
        bool empty;
    };
    // NULL given to an integer or float box reads back as an invalid QVariant with an empty box,
    // yet isEmpty stays false. A day count given to a date control reads back as the QDateTime.
    // Text outside a string list is kept as typed.
    const Case cases[] = {
        {"text", plain(meString), "Kubek", "Kubek", "Kubek", false},
        {"empty text", plain(meString), "", "", "", true},
        {"integer", plain(meInteger), 42, 42, "42", false},
        {"float to the cent", plain(meFloat), 1234567.89, 1234567.89, "1234567.89", false},
        {"yes", plain(meBool), 1, 1, "Tak", false},
        {"no", plain(meBool), 0, 0, "Nie", false},
        {"date", plain(meDate), day, day, "2024-03-15", false},
        {"date as a day count", plain(meDate), tdb::daysFromDateTime(day), day, "2024-03-15", false},
        {"integer NULL: an empty box, NULL again", plain(meInteger), QVariant(), QVariant(), "", false},
        {"float NULL: an empty box, NULL again", plain(meFloat), QVariant(), QVariant(), "", false},
        {"date not given: NULL", plain(meDate), 0, QVariant(), "----------", true},
        {"date 1899-12-30: not given", plain(meDate), zero, QVariant(), "----------", true},
        {"date-time", plain(meDateTime), moment, moment, "2023-11-02 10:30:15", false},
        {"date-time not given: NULL", plain(meDateTime), zero, QVariant(), "----------------", true},
        {"list entry by its text", plain(meStringList), "druga", "druga", "druga", false},
        {"list text outside the list", plain(meStringList), "inna", "inna", "inna", false},
        {"list entry by its position",
         [](Controls& c) {
             // With ListId the value is the entry's position, so 2 shows the third entry,
             // "trzecia".
             return std::make_unique<TMultiEditBinding>(c.panel(meStringList), "POLE", TMultiEditBinding::ListId);
         },
         2, 2, "trzecia", false},
        {"joined id",
         [](Controls& c) {
             // A joined binding keeps the id it was given: 7 reads back as 7 while the box shows
             // nothing and counts as empty.
             return std::make_unique<TMultiEditBinding>(c.panel(meString), "FIRMA", TMultiEditBinding::Joined,
                                                        "FIRMA_ID");
         },
         7, 7, "", true},
        {"memo",
         [](Controls& c) { return std::make_unique<TMemoBinding>(c.make<QPlainTextEdit>(), "OPIS"); },
         "linia 1\nlinia 2", "linia 1\nlinia 2", "linia 1\nlinia 2", false},
        {"combo box",
         [](Controls& c) {
             // For a combo box the value is the item index: 2 selects and shows "dwa".
             auto* cb = c.make<QComboBox>();
             cb->addItems({"zero", "jeden", "dwa"});
             return std::make_unique<TComboBinding>(cb, "RODZAJ");
         },
         2, 2, "dwa", false},
    };
    for (const Case& k : cases) {
        Controls c;
        // b is declared after c, so the binding is destroyed before the widgets it points at.
        const std::unique_ptr<TBoundWidget> b = k.make(c);
        b->setValue(k.given);
        const QVariant v = b->value();
        // The type is checked on its own because QVariant equality can treat different numeric
        // types as equal.
        EXPECT_EQ(v.typeId(), k.written.typeId()) << k.name << ": " << v.typeName();
        EXPECT_EQ(v, k.written) << k.name << ": " << v.toString().toStdString();
        EXPECT_EQ(shown(b->widget()), k.text) << k.name;
        EXPECT_EQ(b->isEmpty(), k.empty) << k.name;
    }
}

// Each control gets "7" typed while read-only, which must leave its value alone. Then it gets "7"
// again after read-only is turned off.
TEST(BoundWidget, ReadOnlyControlsTakeNoTypingAndRequiredOnesPaintTheirBox)
{
    struct Case {
        const char* name;
        Maker make;
        bool typedWhenWritable;   // typing reaches the value once read-only is off again
    };
    const Case cases[] = {
        {"text", plain(meString), true},
        {"integer", plain(meInteger), true},
        {"date", plain(meDate), false},
        {"memo", [](Controls& c) { return std::make_unique<TMemoBinding>(c.make<QPlainTextEdit>(), "OPIS"); }, true},
    };
    for (const Case& k : cases) {
        Controls c;
        const std::unique_ptr<TBoundWidget> b = k.make(c);
        const QVariant before = b->value();
        QWidget* target = b->widget();
        // A TMultiEdit takes its keys through its inner edit, so the clicks are sent there.
        if (auto* me = qobject_cast<TMultiEdit*>(target))
            target = me->edit();
        b->setReadOnly(true);
        QTest::keyClicks(target, "7");
        EXPECT_EQ(b->value(), before) << k.name;
        b->setReadOnly(false);
        QTest::keyClicks(target, "7");
        // The date control is expected to keep its value even when writable, so a single "7" does
        // not change it.
        EXPECT_EQ(b->value() != before, k.typedWhenWritable) << k.name;
    }

    Controls c;
    auto* cb = c.make<QComboBox>();
    TComboBinding combo(cb, "RODZAJ");
    // The combo binding makes the box read-only by disabling it.
    combo.setReadOnly(true);
    EXPECT_FALSE(cb->isEnabled());

    TMultiEdit* me = c.panel(meString);
    // The not-null flag set on the panel makes the binding report itself as required. The memo
    // binding has no such flag and is not required.
    me->setDbi_notnull(true);
    TMultiEditBinding required(me, "NAZWA");
    TMemoBinding memo(c.make<QPlainTextEdit>(), "OPIS");
    EXPECT_TRUE(required.isRequired());
    EXPECT_FALSE(memo.isRequired());
    // setBoxColor paints the panel's box. The key click after it must put the box back to white.
    required.setBoxColor(QColor(0xFF, 0x8C, 0x8C));
    EXPECT_EQ(me->boxColor(), QColor(0xFF, 0x8C, 0x8C));
    // Typing turns it white again.
    QTest::keyClicks(me->edit(), "a");
    EXPECT_EQ(me->boxColor(), QColor(Qt::white));
}

} // namespace
