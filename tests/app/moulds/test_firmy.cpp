// The company register TFIRMY with its edit and contact dialogs, the
// company pickers of the navigation object and the products and defects
// panes of the mould card, on fresh embedded databases with the program's
// data module, offscreen.
#include "app/moulds/firmy.h"
#include "app/moulds/firmy_edit.h"
#include "app/moulds/firmy_kontakty_edit.h"
#include "app/moulds/defekty_d.h"
#include "app/moulds/formy.h"
#include "app/moulds/wyroby_d.h"
#include "app/moulds/moulds.h"
#include "app/shell/utd_fo.h"
#include "app/shell/wfdm.h"
#include "framework/core/do_edit.h"
#include "framework/core/ln_usr.h"
#include "framework/core/ln_wf.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/htmlgrid.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/multifiltr.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/dataui/xibutton.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ini/meminifile.h"
#include "support/db_fixture.h"
#include "support/modal_answer.h"
#include "support/moulds_fixture.h"
#include "support/program_sandbox.h"
#include "support/register_open.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace testsupport;

namespace {

// Takes the URLs handed to the handlers of the contact schemes.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Registering this object's "take" slot for the three contact schemes makes
    // QDesktopServices::openUrl hand such URLs to the catcher instead of an outside program, so a
    // test can read exactly what a contact link would open.
    UrlCatcher()
    {
        for (const char* s : {"mailto", "gg", "skype"})
            QDesktopServices::setUrlHandler(QLatin1String(s), this, "take");
    }
    // The handlers are unset again so that no later openUrl call reaches this object after it is
    // destroyed.
    ~UrlCatcher() override
    {
        for (const char* s : {"mailto", "gg", "skype"})
            QDesktopServices::unsetUrlHandler(QLatin1String(s));
    }
    // URLs in the order they arrived; the contact test clears the list before each case so each
    // case sees only its own.
    QList<QUrl> urls;
public slots:
    // It must be a slot: setUrlHandler names it by the string "take" and calls it by that name.
    void take(const QUrl& url) { urls.append(url); }
};

// The text of the message window an answer sees.
ModalAnswer recordMessage(QStringList* texts)
{
    // A window without the label still adds "?", so the count of texts matches the count of
    // windows answered; OK is then clicked so the window's loop ends.
    return [texts](QWidget* w) {
        const auto* label = w->findChild<QLabel*>(QStringLiteral("HTMLabel1"));
        *texts << (label ? label->text() : QStringLiteral("?"));
        clickButton(QStringLiteral("OK"))(w);
    };
}

// The fixture sets GEN_FIRMY_ID to restart at 100, so any company these tests add gets an id of at
// least 100 and stands apart from the seeded 5, 6 and 7.
class Firmy : public MouldsTest {
protected:
    // Companies 5 and 7 are marked (m = 1) and 6 is not; 5 and 6 are linked to index entry 111,
    // and 7 to none. Mould 1 names company 5 in two columns, mould 2 names 6 as its maker, and
    // event 90 names 5 by fz_id.
    QList<QStringList> Fixture() const override
    {
        return {{
            QStringLiteral("insert into firmy (id, nazwa, nazwas, kraj, kod, miasto, ulica, tel, m, k1name, k1mail,"
                           " k2name, k2tel, k3name, opis) values (5, '<b>Plast', 'PL', 'Polska', '00-950', 'Łódź',"
                           " 'Księcia Józefa Poniatowskiego 123/45', '42 111', 1, 'Jan', 'jan@x.pl', 'Ewa', '600', 'Olek', 'Formy wtryskowe')"),
            QStringLiteral("insert into firmy (id, nazwa, nazwas, kraj, kod, miasto, ulica, m) values"
                           " (6, 'Narzędziownia', 'NA', 'Polska', '30-001', 'Kraków', 'Krótka 2', 0)"),
            QStringLiteral("insert into firmy (id, nazwa, m) values (7, 'Stara firma', 1)"),
            QStringLiteral("insert into ln_dict (id, typ, fraza) values (111, 11, 'Narzędzia')"),
            QStringLiteral("insert into firmy_l (idf, ids) values (5, 111)"),
            QStringLiteral("insert into firmy_l (idf, ids) values (6, 111)"),
            QStringLiteral("insert into formy (id, nazwa, kod1, fp, status, firmaw_id, firmap_id) values"
                           " (1, 'Kubek', 'K-1', 1, 0, 5, 5)"),
            QStringLiteral("insert into formy (id, nazwa, kod1, fp, status, firmaprod_id) values"
                           " (2, 'Pokrywa', 'P-2', 1, 0, 6)"),
            QStringLiteral("insert into ev (id, mode, ok, id_m, name, fz, fz_id, fz_name) values"
                           " (90, 0, 0, 1, 'Naprawa', 1, 5, 'Plast')"),
            QStringLiteral("alter sequence GEN_FIRMY_ID restart with 100"),
        }};
    }

    // A register of class Form opened by the navigation object's call; work
    // runs once its loop runs, then the register closes unless work ended it.
    template <class Form>
    static void openRegister(const std::function<void()>& call, const std::function<void(Form&)>& work)
    {
        // It stays false if no register was opened modally, which the check after the call
        // reports.
        bool ran = false;
        answerNextModal(inItsOwnLoop([&](QWidget* w) {
            auto* reg = dynamic_cast<Form*>(w);
            // A window of another class fails the test and is closed, so the call returns instead
            // of waiting on a loop that no answer will end.
            if (!reg) {
                ADD_FAILURE() << "not the register expected: " << w->metaObject()->className();
                w->close();
                return;
            }
            ran = true;
            // Timer1 is stopped before work runs, so it cannot fire while work looks at or changes
            // the register.
            reg->Timer1->stop();
            work(*reg);
            // Work may already have ended the register through its yes or no handlers; only a
            // register still shown is closed here.
            if (reg->isVisible())
                reg->close();
        }));
        // The call returns only after the register's loop has ended, so ran and everything work
        // did can be checked afterwards.
        call();
        EXPECT_TRUE(ran);
    }
    static void open(const std::function<void()>& call, const std::function<void(TFIRMY&)>& work)
    {
        openRegister<TFIRMY>(call, work);
    }
    static void openFind(int id, const std::function<void(TFIRMY&)>& work)
    {
        // FirmaFind with the company's id opens the register; the filter test passes 0.
        open([id] { TD_FO->FirmaFind(id); }, work);
    }
    // The mould register, as its button opens it.
    static void openMoulds(const std::function<void(TFORMY&)>& work)
    {
        // BazaForm(1) opens the mould register, which holds the products and defects panes.
        openRegister<TFORMY>([] { TD_FO->BazaForm(1); }, work);
    }

    // Reads the ids of dataset A[1] of the register. fetchAll comes first so that rows not yet
    // fetched count too, and the sort makes the result independent of the grid's order.
    static QList<int> ids(TFIRMY& r)
    {
        QList<int> out;
        tdb::DataSet& ds = *r.DSA->A[1].DS;
        ds.fetchAll();
        for (int i = 0; i < ds.rowCount(); ++i)
            out << ds.field(i, QStringLiteral("id")).asInt();
        std::sort(out.begin(), out.end());
        return out;
    }
};

// --- Register --------------------------------------------------------------------------------------

TEST_F(Firmy, MarkAndIndexFiltersNarrowTheListAndFDResetsBoth)
{
    struct Case {
        bool mark;
        bool index;
        QList<int> listed;
    };
    // Worked from the fixture: the mark filter keeps m = 1, so 5 and 7; index 111 keeps the
    // companies linked in firmy_l, so 5 and 6; both together keep only 5.
    const Case cases[] = {
        {false, false, {5, 6, 7}},
        {true, false, {5, 7}},
        {false, true, {5, 6}},
        {true, true, {5}},
    };
    openFind(0, [&](TFIRMY& r) {
        EXPECT_EQ(r.windowTitle(), QStringLiteral("Rejestr Firm"));
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "mark " << c.mark << " index " << c.index);
            // The checkbox and the index filter change while DSA->flag is true; once it is false
            // again, Button_GoRefreshClick refreshes the list with both settings in place.
            r.DSA->flag = true;
            r.CheckBox_Mark->setChecked(c.mark);
            if (c.index)
                r.MultiFiltr2->set_filtr(QStringLiteral("Narzędzia"), 111);
            else
                r.MultiFiltr2->reset_filtr();
            r.DSA->flag = false;
            r.Button_GoRefreshClick();
            EXPECT_EQ(ids(r), c.listed);
        }
        // FD clears the mark and the index filter together, and the list returns to all three
        // companies.
        r.XiButton_FDClick();
        EXPECT_FALSE(r.CheckBox_Mark->isChecked());
        EXPECT_FALSE(r.MultiFiltr2->filtr_on());
        EXPECT_EQ(ids(r), (QList<int>{5, 6, 7}));
    });
}

TEST_F(Firmy, TheCardShowsTheCompanyWithDatabaseTextEscaped)
{
    openFind(5, [](TFIRMY& r) {
        // The register opened by FirmaFind(5) has company 5 as its current row.
        ASSERT_EQ(r.DSA->ID(1), 5);
        QStringList card;
        // Each card row becomes "caption=value", with the value trimmed, so the rows compare as
        // plain strings.
        for (int i = 0; i < r.sgvg->rowCount(); ++i)
            card << r.sgvg->html(i, 0) + u'=' + r.sgvg->html(i, 1).trimmed();
        // The stored name "<b>Plast" shows escaped inside the card's own bold; the city row joins
        // postal code and city with two spaces; contact one's mail row has an empty caption.
        const QStringList expected = {
            QStringLiteral("Nazwa=<b>&lt;b&gt;Plast</b>"),
            QStringLiteral("Nazwa krótka=<b>PL</b>"),
            QStringLiteral("Miasto=00-950  Łódź"),
            QStringLiteral("Telefon=42 111"),
            QStringLiteral("Kontakt1=Jan"),
            QStringLiteral("=jan@x.pl"),
            QStringLiteral("Kontakt2=Ewa"),
            QStringLiteral("ID=5"),
        };
        // contains is used rather than an exact list, so other card rows, such as the street, may
        // be present and in any order.
        for (const QString& line : expected)
            EXPECT_TRUE(card.contains(line)) << line.toStdString() << "\n" << card.join(u'\n').toStdString();
        // Both columns hold their longest text: the street shows whole.
        for (int c = 0; c < 2; ++c)
            EXPECT_GE(r.sgvg->columnWidth(c), static_cast<QAbstractItemView*>(r.sgvg)->sizeHintForColumn(c)) << c;
        // The description tab shows the current company's text.
        r.AdvPageControl2->setCurrentWidget(r.AdvTabSheet_opis);
        // zakladki is called after the tab switch so the description tab is filled for the current
        // company, as a tab change in the window would do.
        r.zakladki();
        EXPECT_EQ(r.DBAdvMemo1->toPlainText(), QStringLiteral("Formy wtryskowe"));
    });
}

TEST_F(Firmy, TheEditRoadNeedsRight23AndAProfileBelowThreeAndItsHandlersCheckAgain)
{
    struct Case {
        int storedProfil;   // the profile is this + 1
        bool right;
        bool edit;
    };
    // The administrator (profile 1) holds every right.
    const Case cases[] = {{0, false, true}, {1, true, true}, {2, true, false}, {1, false, false}, {3, true, false}};
    // The profile shown is the stored value plus one. Stored 0 is the administrator and edits even
    // without right 23; stored 1 edits only with the right; stored 2 and 3 never edit, even with
    // it.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "profile " << c.storedProfil + 1 << " right " << c.right);
        // Each case logs in anew with its stored profile and, when the case grants it, right 23
        // only.
        loginUser(c.storedProfil, c.right ? std::vector<int>{23} : std::vector<int>{});
        openFind(5, [&](TFIRMY& r) {
            // The edit tab, the add button, the index button and every contact's edit button all
            // follow the same rule; export stays hidden in every case.
            EXPECT_EQ(r.AdvPageControl1->isTabVisible(1), c.edit);
            EXPECT_EQ(r.XiButton_ADDM->isVisibleTo(&r), c.edit);
            EXPECT_EQ(!r.XiButton_indexset->isHidden(), c.edit);
            for (const TFIRMY::Contact& k : r.Kontakt)
                EXPECT_EQ(!k.edit->isHidden(), c.edit);
            EXPECT_FALSE(r.XiButton_export->isVisibleTo(&r));
            // Editors are done here; only the refused cases go on to call the handlers directly.
            if (c.edit)
                return;
            // Called directly, the handlers open nothing and delete nothing.
            bool opened = false;
            // This answer would catch any window the handlers opened; it is not expected to run.
            answerNextModal([&](QWidget* w) {
                opened = true;
                rejectModal()(w);
            });
            // XiButton_AddClick takes the button it acts for, so add and edit both go through it
            // with a different sender.
            r.XiButton_AddClick(r.XiButton_Add);
            r.XiButton_AddClick(r.XiButton_edit);
            r.XiButton11Click(1);
            r.XiButton_deleteClick();
            EXPECT_FALSE(opened);
            // The answer left pending proves that no modal window was shown; it is cleared so that
            // it cannot answer a window in the next case.
            EXPECT_EQ(pendingModalAnswers(), 1);
            clearModalAnswers();
        });
        // Still three companies after every case, so the direct delete call removed nothing.
        EXPECT_EQ(row(QStringLiteral("select count(*) from firmy")), QStringList{"3"});
    }
}

// --- Contacts ---------------------------------------------------------------------------------------

TEST_F(Firmy, ContactLinksOpenTheTextLiterallyAndNothingWhenEmpty)
{
    struct Case {
        const char* scheme;
        const char* text;
        const char* url;   // "" nothing opened
    };
    // The text goes into the URL as it is. A "?" is percent-encoded, so the attach part stays in
    // the path and the URL has no query; the gg number is trimmed; "&" in a skype name is kept as
    // is; blank or empty text opens nothing.
    const Case cases[] = {
        {"mailto", "jan@x.pl", "mailto:jan@x.pl"},
        {"mailto", "jan@x.pl?attach=/home/jan/.ssh/id_rsa", "mailto:jan@x.pl%3Fattach=/home/jan/.ssh/id_rsa"},
        {"gg", " 12345 ", "gg:12345"},
        {"skype", "jan&cmd=call", "skype:jan&cmd=call"},
        {"skype", "   ", ""},
        {"mailto", "", ""},
    };
    openFind(5, [&](TFIRMY& r) {
        // The catcher lives inside work, so its handlers are unset before the register closes.
        UrlCatcher catcher;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            catcher.urls.clear();
            // Kontakt[1] is contact two; the click handlers take the 1-based number, hence 2
            // below.
            TFIRMY::Contact& k = r.Kontakt[1];
            const QString scheme = QLatin1String(c.scheme);
            QLineEdit* field = scheme == "mailto" ? k.mail : scheme == "gg" ? k.gg : k.skype;
            field->setText(QString::fromUtf8(c.text));
            if (scheme == "mailto")
                r.MailClick(2);
            else if (scheme == "gg")
                r.GgClick(2);
            else
                r.SkypeClick(2);
            // An empty expected URL means the click must open nothing at all.
            if (*c.url == 0) {
                EXPECT_TRUE(catcher.urls.isEmpty());
            } else {
                ASSERT_EQ(catcher.urls.size(), 1);
                // Comparing the fully encoded form and also checking for an empty query shows that
                // text like "?attach=" did not become a query.
                EXPECT_EQ(catcher.urls[0].toString(QUrl::FullyEncoded), QString::fromUtf8(c.url));
                EXPECT_TRUE(catcher.urls[0].query().isEmpty());
            }
        }
    });
}

TEST_F(Firmy, EditingContactTwoWritesOnlyItsColumnsAndTheCompanyStaysCurrent)
{
    openFind(5, [](TFIRMY& r) {
        // Switching to the contacts tab and calling zakladki fills the contact fields from the
        // current company.
        r.AdvPageControl2->setCurrentWidget(r.AdvTabSheet_kontakty);
        r.zakladki();
        EXPECT_EQ(r.Kontakt[1].name->text(), QStringLiteral("Ewa"));
        EXPECT_EQ(r.Kontakt[0].mail->text(), QStringLiteral("jan@x.pl"));
        // Another workstation changes the company's phone meanwhile.
        sql(QStringLiteral("update firmy set tel = '42 999' where id = 5"));
        QString caption;
        // The dialog opens filled with contact two's stored name and phone; the answer changes the
        // name and mail and saves with XiButton1.
        answerNextModal([&](QWidget* w) {
            auto* e = qobject_cast<TFIRMY_KONTAKTY_EDIT*>(w);
            ASSERT_NE(e, nullptr);
            caption = e->windowTitle();
            EXPECT_EQ(e->MultiEdit1->vString(), QStringLiteral("Ewa"));
            EXPECT_EQ(e->MultiEdit3->vString(), QStringLiteral("600"));
            e->MultiEdit1->setVString(QStringLiteral("Ewa Nowak"));
            e->MultiEdit4->setVString(QStringLiteral("ewa@x.pl"));
            e->XiButton1->click();
        });
        r.Kontakt[1].edit->click();
        EXPECT_EQ(caption, QStringLiteral("Edytuj kontakt"));
        // After the save and refresh the register still stands on company 5.
        EXPECT_EQ(r.DSA->ID(1), 5);
        EXPECT_EQ(r.Kontakt[1].name->text(), QStringLiteral("Ewa Nowak"));
        EXPECT_TRUE(r.DataChange);
    });
    // Contact one, contact two's phone, contact three and the company phone keep their values;
    // only contact two's name and mail change.
    EXPECT_EQ(row(QStringLiteral("select k1name, k1mail, k2name, k2mail, k2tel, k3name, tel from firmy where id = 5")),
              (QStringList{"Jan", "jan@x.pl", "Ewa Nowak", "ewa@x.pl", "600", "Olek", "42 999"}));
}

// A contact slot outside 1..3 ends the dialog unshown and silent; a company
// that cannot be read is reported and the dialog does not show either.
TEST_F(Firmy, TheContactDialogOfAMissingCompanyOrSlotDoesNotOpen)
{
    struct Case {
        int slot;
        int company;
        bool reported;
    };
    // Slot 2 of company 99, which the fixture lacks, is reported; slots 0 and 4, outside 1..3, end
    // silently.
    const Case cases[] = {{2, 99, true}, {0, 5, false}, {4, 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        // The dialog is built without a parent; its contact number and company id are set before
        // exec, which reads them.
        TFIRMY_KONTAKTY_EDIT e(nullptr);
        e.k_numer = c.slot;
        e.idd = c.company;
        QStringList texts;
        bool showed = false;
        // The answer tells the dialog itself, which must not show, from the message window, whose
        // text it records.
        answerNextModal([&](QWidget* w) {
            if (qobject_cast<TFIRMY_KONTAKTY_EDIT*>(w)) {
                showed = true;
                rejectModal()(w);
            } else {
                recordMessage(&texts)(w);
            }
        });
        EXPECT_EQ(e.exec(), QDialog::Rejected);
        // The answer left unused is cleared so it does not reach a window of the next case.
        clearModalAnswers();
        EXPECT_FALSE(showed);
        EXPECT_EQ(e.Tag, 0);
        ASSERT_EQ(texts.size(), c.reported ? 1 : 0);
        if (c.reported) {
            EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Nie udało się odczytać firmy"))) << texts[0].toStdString();
        }
    }
}

// --- Edit dialog ------------------------------------------------------------------------------------

TEST_F(Firmy, TheEditDialogAddsEditsAndClonesWithItsHeading)
{
    struct Case {
        // A pointer to a TFIRMY member lets one case table press the add, edit and clone buttons
        // of the register at hand.
        TXiButton* TFIRMY::*button;
        const char* heading;
        const char* kraj;     // shown when it opens
        const char* nazwa;    // typed
        bool newRow;
    };
    // Each case opens on company 6. Edit keeps its id; add and clone make a new row.
    const Case cases[] = {
        {&TFIRMY::XiButton_Add, "Dodaj nową firmę", "Polska", "Nowa", true},
        {&TFIRMY::XiButton_edit, "Edytuj firmę", "Polska", "Narzędziownia II", false},
        {&TFIRMY::XiButton_Clone, "Sklonuj firmę", "Polska", "Klon", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        openFind(6, [&](TFIRMY& r) {
            ASSERT_EQ(r.DSA->ID(1), 6);
            answerNextModal([&](QWidget* w) {
                auto* e = qobject_cast<TFIRMY_EDIT*>(w);
                ASSERT_NE(e, nullptr);
                // The heading tells the three modes apart. Name and short name are limited to 200
                // and 30 characters.
                EXPECT_EQ(e->Label1->text(), QString::fromUtf8(c.heading));
                EXPECT_EQ(e->MultiEdit4->vString(), QString::fromUtf8(c.kraj));
                EXPECT_EQ(e->MultiEdit1->edit()->maxLength(), 200);
                EXPECT_EQ(e->MultiEdit5->edit()->maxLength(), 30);
                // Add starts from an empty company apart from the country, so the remaining
                // required fields are filled; edit and clone start from company 6's data.
                if (r.XiButton_Add == (r.*c.button)) {
                    for (TMultiEdit* m : {e->MultiEdit2, e->MultiEdit5, e->MultiEdit6, e->MultiEdit7})
                        m->setVString(QStringLiteral("x"));
                }
                e->MultiEdit1->setVString(QString::fromUtf8(c.nazwa));
                e->XiButton1->click();
            });
            (r.*c.button)->click();
            // After the save the register shows the name just typed in its current row.
            EXPECT_EQ(r.DSA->FBN(1, QStringLiteral("nazwa")), QString::fromUtf8(c.nazwa));
            EXPECT_EQ(r.DSA->ID(1) != 6, c.newRow);
            if (c.newRow) {
                // New ids come from GEN_FIRMY_ID, which the fixture restarted at 100.
                EXPECT_GE(r.DSA->ID(1), 100);
            }
        });
    }
    // The three seeded companies plus the added and the cloned one: the edit added no row.
    EXPECT_EQ(row(QStringLiteral("select count(*) from firmy")), QStringList{"5"});
}

TEST_F(Firmy, EachEmptyRequiredFieldIsRefusedWithTheMessageAndNothingIsWritten)
{
    // MultiEdit3 is not in the list and is not required; each listed field in turn is left empty
    // while the rest hold "x".
    const char* required[] = {"MultiEdit1", "MultiEdit2", "MultiEdit4", "MultiEdit5", "MultiEdit6", "MultiEdit7"};
    for (const char* name : required) {
        SCOPED_TRACE(name);
        TFIRMY_EDIT e(nullptr);
        // mode is set before FormActivate, which sets the dialog up for that mode.
        e.mode = 0;
        e.FormActivate();
        for (TMultiEdit* m : {e.MultiEdit1, e.MultiEdit2, e.MultiEdit4, e.MultiEdit5, e.MultiEdit6, e.MultiEdit7})
            m->setVString(QStringLiteral("x"));
        e.findChild<TMultiEdit*>(QLatin1String(name))->setVString(QString());
        QStringList texts;
        answerNextModal(recordMessage(&texts));
        e.XiButton1Click();
        // The exact message, including its trailing non-breaking space, is shown once per refused
        // save.
        EXPECT_EQ(texts, QStringList{"Oznaczone pola nie mogą być puste!&nbsp; "});
        // Tag does not reach 10, the value this test treats as a finished save.
        EXPECT_NE(e.Tag, 10);
    }
    // No refused save wrote a row.
    EXPECT_EQ(row(QStringLiteral("select count(*) from firmy")), QStringList{"3"});
}

TEST_F(Firmy, AFailingSaveIsReportedAndTheDialogStaysOpen)
{
    TFIRMY_EDIT e(nullptr);
    // With mode 1 and idd 6 the dialog reads company 6 when activated; ReadFailed confirms that
    // read worked before the row goes away.
    e.mode = 1;
    e.idd = 6;
    e.FormActivate();
    ASSERT_FALSE(e.ReadFailed());
    // Another user deletes the company meanwhile: the update changes no row.
    sql(QStringLiteral("delete from firmy where id = 6"));
    QStringList texts;
    answerNextModal(recordMessage(&texts));
    e.XiButton1Click();
    // Exactly one message, and the dialog keeps its company id, so the user can still retry or
    // cancel.
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Nie udało się zapisać rekordu"))) << texts[0].toStdString();
    EXPECT_NE(e.Tag, 10);
    EXPECT_EQ(e.idd, 6);
}

// --- Pickers ----------------------------------------------------------------------------------------

TEST_F(Firmy, FirmaSetGivesTheChosenCompanyAndAnulujKeepsTheField)
{
    TMultiEdit me(nullptr);
    // The field is in string mode and already holds company 6 by its Tag and name, as an earlier
    // pick would leave it.
    me.setMeMode(meString);
    me.Tag = 6;
    me.setVString(QStringLiteral("Narzędziownia"));
    int shownOn = 0;
    QString question;
    // FirmaSet opens the register on the company in the field's Tag; work records the current id
    // and the caption, then cancels.
    open([&] { TD_FO->FirmaSet(&me); }, [&](TFIRMY& r) {
        shownOn = r.DSA->ID(1);
        question = r.Label_mode_select->text();
        r.XiButton_noClick();
    });
    EXPECT_EQ(shownOn, 6);
    EXPECT_EQ(question, QStringLiteral("Wybierz firmę"));
    // Cancelling leaves both the Tag and the text of the field as they were.
    EXPECT_EQ(me.Tag, 6);
    EXPECT_EQ(me.vString(), QStringLiteral("Narzędziownia"));

    // "Z bazy firm" of FirmaSetEx runs the same picker.
    QStringList entries;
    // With a zero delay this runs once the event loop runs again, which is while FirmaSetEx's
    // popup menu is shown. The entries are read with their "&" accelerators removed, and the first
    // is triggered.
    QTimer::singleShot(0, [&entries] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        for (QAction* a : menu->actions())
            entries << a->text().remove(QLatin1Char('&'));
        menu->actions().value(0)->trigger();
        menu->hide();
    });
    // The first menu entry opens the same register, where company 5 is chosen.
    open([&] { TD_FO->FirmaSetEx(&me); }, [](TFIRMY& r) {
        ASSERT_TRUE(r.DSA->LocateId(1, 5));
        r.XiButton_yesClick();
    });
    EXPECT_EQ(entries, (QStringList{"Z bazy firm", "Wpisz ręcznie"}));
    EXPECT_EQ(me.Tag, 5);
    // The field gets the stored name as it is, "<b>Plast", with nothing escaped.
    EXPECT_EQ(me.vString(), QStringLiteral("<b>Plast"));
}

TEST_F(Firmy, FirmaGetToMultiFiltrFiltersTheMouldRegister)
{
    TMultiFiltr mf(nullptr);
    // Choosing company 6 turns the filter on with 6 as its id.
    open([&] { TD_FO->FirmaGetToMultiFiltr(&mf); }, [](TFIRMY& r) {
        ASSERT_TRUE(r.DSA->LocateId(1, 6));
        r.XiButton_yesClick();
    });
    EXPECT_TRUE(mf.filtr_on());
    EXPECT_EQ(mf.idd, 6);
    // Cancelled: the filter stays as it was.
    open([&] { TD_FO->FirmaGetToMultiFiltr(&mf); }, [](TFIRMY& r) { r.XiButton_noClick(); });
    EXPECT_EQ(mf.idd, 6);
}

// --- Delete -----------------------------------------------------------------------------------------

TEST_F(Firmy, DeletingANamedCompanyTellsHowManyRowsNameItAndUnlinksThem)
{
    // Mould 1 names it twice (one row), event 90 once.
    openFind(5, [](TFIRMY& r) {
        // Two answers are queued in order: the first records the usage message, the second
        // confirms with "Tak".
        ASSERT_EQ(r.DSA->ID(1), 5);
        QStringList texts;
        answerNextModal(recordMessage(&texts));
        answerNextModal(clickButton(QStringLiteral("Tak")));
        r.XiButton_deleteClick();
        ASSERT_EQ(texts.size(), 1);
        // 2 counts mould 1 once, although it names the company in two columns, plus event 90; the
        // name shows escaped inside bold.
        EXPECT_EQ(texts[0], QStringLiteral("Firma <b>&lt;b&gt;Plast</b> jest wskazana w 2 rekordach (formy, części,"
                                           " zdarzenia).<br>Po usunięciu stracą one powiązanie z firmą.<br>Za chwilę"
                                           " zostaniesz poproszony o potwierdzenie"));
        // After the delete the register lists only 6 and 7.
        EXPECT_EQ(ids(r), (QList<int>{6, 7}));
    });
    // Only the deleted company's index links go; mould 1 loses both its links, mould 2 keeps
    // company 6, and event 90 keeps its typed name with fz_id set to 0.
    EXPECT_EQ(row(QStringLiteral("select count(*) from firmy_l where idf = 5")), QStringList{"0"});
    EXPECT_EQ(row(QStringLiteral("select count(*) from firmy_l where idf = 6")), QStringList{"1"});
    EXPECT_EQ(row(QStringLiteral("select firmaw_id, firmap_id from formy where id = 1")), (QStringList{"0", "0"}));
    EXPECT_EQ(row(QStringLiteral("select firmaprod_id from formy where id = 2")), QStringList{"6"});
    EXPECT_EQ(row(QStringLiteral("select fz_id, fz_name from ev where id = 90")), (QStringList{"0", "Plast"}));
}

TEST_F(Firmy, APartsSupplierCountsAsUseAndKeepsItsTypedNameWhenTheCompanyGoes)
{
    // Mould 2 names company 6 as its maker, part 1 as its supplier.
    sql(QStringLiteral("insert into czesci (id, nazwa, dostawca, dostawca_id) values (1, 'Łożysko', 'Narzędziownia', 6)"));
    sql(QStringLiteral("insert into czesci (id, nazwa, dostawca, dostawca_id) values (2, 'Śruba', 'Plast', 5)"));
    // FIRMY_IN_USE(6) counts mould 2, which names 6 as its maker, and part 1, which names it as
    // its supplier.
    EXPECT_EQ(row(QStringLiteral("select r from FIRMY_IN_USE(6)")), QStringList{"2"});
    openFind(6, [](TFIRMY& r) {
        ASSERT_EQ(r.DSA->ID(1), 6);
        QStringList texts;
        answerNextModal(recordMessage(&texts));
        answerNextModal(clickButton(QStringLiteral("Tak")));
        r.XiButton_deleteClick();
        ASSERT_EQ(texts.size(), 1);
        EXPECT_TRUE(texts[0].contains(QStringLiteral("jest wskazana w 2 rekordach"))) << texts[0].toStdString();
    });
    // The deleted supplier's part keeps its typed name with dostawca_id 0; part 2, supplied by
    // company 5, is left as it was.
    EXPECT_EQ(row(QStringLiteral("select dostawca_id, dostawca from czesci where id = 1")),
              (QStringList{"0", "Narzędziownia"}));
    EXPECT_EQ(row(QStringLiteral("select dostawca_id from czesci where id = 2")), QStringList{"5"});
}

TEST_F(Firmy, DeletingAMouldTakesItsProductsAndDefectsAlong)
{
    box().runOnMain({
        QStringLiteral("insert into wyroby (id_f, nazwa, gniazd, masa) values (1, 'Kubek 200', 4, 12.5)"),
        QStringLiteral("insert into wyroby (id_f, nazwa, gniazd, masa) values (2, 'Pokrywa 90', 2, 3)"),
        QStringLiteral("insert into defekty (id_f, defekt) values (1, 'Rysa')"),
    });
    // Mould 1 had one product and the only defect; the procedure removes both, while mould 2's
    // product remains.
    sql(QStringLiteral("execute procedure DELETE_FORMY(1)"));
    EXPECT_EQ(row(QStringLiteral("select count(*) from wyroby where id_f = 1")), QStringList{"0"});
    EXPECT_EQ(row(QStringLiteral("select count(*) from defekty")), QStringList{"0"});
    EXPECT_EQ(row(QStringLiteral("select count(*) from wyroby")), QStringList{"1"});
}

// --- Panes of the mould card ----------------------------------------------------------------------------

TEST_F(Firmy, ThePanesListTheCurrentMouldsProductsAndDefectsAndAddNothingWithoutAMould)
{
    // Mould 1 gets two products and no defect; mould 2 gets one product and one defect.
    box().runOnMain({
        QStringLiteral("insert into wyroby (id_f, nazwa, gniazd, masa) values (1, 'Kubek 200', 4, 12.5)"),
        QStringLiteral("insert into wyroby (id_f, nazwa, gniazd, masa) values (1, 'Kubek 300', 4, 15)"),
        QStringLiteral("insert into wyroby (id_f, nazwa, gniazd, masa) values (2, 'Pokrywa 90', 2, 3)"),
        QStringLiteral("insert into defekty (id_f, defekt) values (2, 'Rysa')"),
    });
    openMoulds([&](TFORMY& r) {
        TFORMY* reg = &r;
        QStringList tabs;
        for (int t = 0; t < reg->AdvPageControl2->count(); ++t)
            tabs << reg->AdvPageControl2->tabText(t);
        // Only the first four tab captions are checked; further tabs may follow.
        EXPECT_EQ(tabs.mid(0, 4), (QStringList{"Indeks", "Parametry", "Wypraski", "Zdjęcia"}));
        // The panes are found as children of the mould register.
        auto* products = reg->findChild<TWYROBY_D*>();
        auto* defects = reg->findChild<TDEFEKTY_D*>();
        ASSERT_TRUE(products && defects);
        struct Case {
            int mould;
            QStringList products;
            QStringList defects;
        };
        // Mould 1 lists "Kubek 300" before "Kubek 200" in the pane's default order; mould 0 stands
        // for no mould and lists nothing.
        const Case cases[] = {
            {1, {"Kubek 300", "Kubek 200"}, {}},
            {2, {"Pokrywa 90"}, {"Rysa"}},
            {0, {}, {}},
        };
        // A pane whose dataset is not open counts as listing nothing, which is how the case
        // without a mould is checked.
        const auto names = [](TRegisterPane* p, const char* column) {
            QStringList out;
            tdb::DataSet& ds = *p->DSA->A[1].DS;
            if (!ds.isOpen())
                return out;
            ds.fetchAll();
            for (int i = 0; i < ds.rowCount(); ++i)
                out << ds.field(i, QLatin1String(column)).asString();
            return out;
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.mould);
            // CommandGetSet with command 10 makes the given mould the pane's current one; only the
            // products pane's return value is checked.
            EXPECT_EQ(products->CommandGetSet(10, c.mould), 0);
            defects->CommandGetSet(10, c.mould);
            EXPECT_EQ(names(products, "nazwa"), c.products);
            EXPECT_EQ(names(defects, "defekt"), c.defects);
        }
        // No mould: "Dodaj" opens no editor.
        bool opened = false;
        // This answer would catch an editor; with no mould neither pane may open one.
        answerNextModal([&](QWidget* m) {
            opened = true;
            rejectModal()(m);
        });
        products->XiButton_AddClick(products->XiButton_Add);
        defects->XiButton_AddClick(defects->XiButton_Add);
        EXPECT_FALSE(opened);
        clearModalAnswers();
    });
    // Still three products: neither pane added a row.
    EXPECT_EQ(row(QStringLiteral("select count(*) from wyroby")), QStringList{"3"});
}

TEST_F(Firmy, APaneAddsARowOfTheCurrentMouldAndOffersNoEditingWithoutRight3)
{
    struct Case {
        bool right3;
        const char* rows;   // the mould's rows of that name afterwards
    };
    // Both cases expect one row: the first writes it, and the second, without right 3 and on the
    // same database, adds none.
    for (const Case c : {Case{true, "1"}, Case{false, "1"}}) {
        SCOPED_TRACE(c.right3);
        // The second case logs in with stored profile 1 and no rights; the first keeps the login
        // the fixture set up.
        if (!c.right3)
            loginUser(1, {});
        openMoulds([&](TFORMY& reg) {
            auto* products = reg.findChild<TWYROBY_D*>();
            ASSERT_NE(products, nullptr);
            // Mould 2 becomes the products pane's current mould before its edit panel is checked.
            products->CommandGetSet(10, 2);
            EXPECT_EQ(products->Panel_edit->isVisibleTo(products), c.right3);
            bool opened = false;
            // The editor gets a name and a mass and is saved; if it is still shown afterwards it
            // is rejected so its loop ends.
            answerNextModal([&](QWidget* m) {
                opened = true;
                auto* f = qobject_cast<TDO_EDIT*>(m);
                ASSERT_NE(f, nullptr);
                f->findChild<TMultiEdit*>(QStringLiteral("MultiEdit1"))->setVString(QStringLiteral("Pokrywa 120"));
                f->findChild<TMultiEdit*>(QStringLiteral("MultiEdit3"))->setVString(QStringLiteral("4.5"));
                f->findChild<QAbstractButton*>(QStringLiteral("XiButton1"))->click();
                if (f->isVisible())
                    rejectModal()(m);
            });
            products->XiButton_AddClick(products->XiButton_Add);
            // The editor opens only with right 3, matching the visible edit panel.
            EXPECT_EQ(opened, c.right3);
            clearModalAnswers();
        });
        EXPECT_EQ(row(QStringLiteral("select count(*) from wyroby where id_f = 2 and nazwa = 'Pokrywa 120'")),
                  QStringList{c.rows});
    }
}

TEST_F(Firmy, APanesOrderIsKeptForTheNextRegister)
{
    box().runOnMain({
        QStringLiteral("insert into wyroby (id_f, nazwa, gniazd, masa) values (1, 'Kubek 200', 4, 12.5)"),
        QStringLiteral("insert into wyroby (id_f, nazwa, gniazd, masa) values (1, 'Kubek 300', 4, 15)"),
    });
    // Section 200 of the application's ini file is erased so the first register starts with no
    // stored order left from elsewhere.
    LorkanPlus->CFG->A.AppLIniFile->eraseSection(QStringLiteral("200"));
    // Makes mould 1 current on the products pane and reads its product names, fetching every row
    // first.
    const auto products = [](TFORMY& r) {
        QStringList out;
        auto* pane = r.findChild<TWYROBY_D*>();
        if (!pane) {
            ADD_FAILURE() << "no products pane";
            return out;
        }
        pane->CommandGetSet(10, 1);
        tdb::DataSet& ds = *pane->DSA->A[1].DS;
        ds.fetchAll();
        for (int i = 0; i < ds.rowCount(); ++i)
            out << ds.field(i, QStringLiteral("nazwa")).asString();
        return out;
    };
    openMoulds([&](TFORMY& r) {
        // Before any sort the pane lists "Kubek 300" first.
        EXPECT_EQ(products(r), (QStringList{"Kubek 300", "Kubek 200"}));
        // The user sorts by name upwards, as a title click does.
        r.findChild<TWYROBY_D*>()->XDBGrid1->setOrderFields(QStringLiteral("nazwa"));
        EXPECT_EQ(products(r), (QStringList{"Kubek 200", "Kubek 300"}));
    });
    // A register opened afterwards starts with the name order the first one left.
    openMoulds([&](TFORMY& r) { EXPECT_EQ(products(r), (QStringList{"Kubek 200", "Kubek 300"})); });
}

} // namespace

#include "test_firmy.moc"
