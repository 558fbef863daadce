// The navigation object with small test forms offscreen: the window table
// registered for the classes a module gave, the registered ways R and S with
// their presets, selection and refusals, and the direct way D with its
// preset interface, Tag 10 results, parent and failures.
#include "app/shell/utd_fo.h"
#include "framework/core/ln_wf.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/winxp.h"
#include "support/modal_answer.h"
#include "support/program_sandbox.h"
#include "support/qstring_print.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace testsupport;

namespace {

// Static state shared by the test forms and the tests: log lines in call order, the count of forms
// constructed but not yet destroyed (TearDown needs it back at 0, proving every form fo opened was
// freed), a switch that makes BuildForm throw, and the parent the last direct form got.
struct Seen {
    static inline QStringList log;
    static inline int alive = 0;
    static inline bool throwInBuild = false;
    static inline QWidget* lastParent = nullptr;
};

TLN_WF& wf() { return *LorkanPlus->WF; }

// Closes with `ok` the way a register does: WModalEnd on both ways out, the
// chosen id (42) on OK and 0 on "Anuluj" in selection mode.
class RegForm : public TFormBase, public ILN_WF_Form_Interface {
public:
    explicit RegForm(QWidget* parent) : TFormBase(parent)
    {
        ++Seen::alive;
        auto* lay = new QVBoxLayout(this);
        auto* ok = new QPushButton(QStringLiteral("OK"), this);
        auto* cancel = new QPushButton(QStringLiteral("Anuluj"), this);
        lay->addWidget(ok);
        lay->addWidget(cancel);
        connect(ok, &QPushButton::clicked, this, [this] { end(42); });
        connect(cancel, &QPushButton::clicked, this, [this] { end(0); });
    }
    ~RegForm() override { --Seen::alive; }
    void BuildForm() override
    {
        // BuildForm reads its own row of L by Tag, so the expected "build tag N" lines show the
        // navigation sets Tag to the window number before building and fills the row's find id and
        // selection fields before that.
        const TWindowsArrayRecord& s = wf().L[Tag];
        Seen::log << QStringLiteral("build tag %1 find %2 select %3 %4")
                         .arg(Tag)
                         .arg(s.ex_id_find)
                         .arg(int(s.Mode_Select))
                         .arg(s.Mode_Select_caption);
        // Lets the failure test check that an exception from BuildForm is caught, reported once
        // and the form freed.
        if (Seen::throwInBuild)
            throw std::runtime_error("BuildForm zawiódł");
    }
    int CommandGetSet(int n1, int n2) override
    {
        // Logged so the test can check that ShowRegistered passes its second and third arguments
        // to the form after building it.
        Seen::log << QStringLiteral("cmd %1 %2").arg(n1).arg(n2);
        return 0;
    }

private:
    // In selection mode the id goes to ID_Out even when it is 0, and WModalEnd is called on either
    // button; in plain mode only OK calls WModalEnd, so a plain Anuluj just closes and
    // ShowRegistered reports false.
    void end(int id)
    {
        if (wf().L[Tag].Mode_Select)
            wf().L[Tag].ID_Out = id;
        if (id != 0 || wf().L[Tag].Mode_Select)
            wf().WModalEnd(this, 1);
        close();
    }
};

// A directly created form: records its preset, confirms with Tag 10.
class DirectForm : public TFormBase, public ITD_FO_Form, public ILN_WF_Form_Interface {
public:
    explicit DirectForm(QWidget* parent) : TFormBase(parent)
    {
        ++Seen::alive;
        // Recorded so the test can check that a form opened from inside another window gets that
        // window as parent.
        Seen::lastParent = parent;
        auto* lay = new QVBoxLayout(this);
        auto* ok = new QPushButton(QStringLiteral("OK"), this);
        auto* cancel = new QPushButton(QStringLiteral("Anuluj"), this);
        lay->addWidget(ok);
        lay->addWidget(cancel);
        connect(ok, &QPushButton::clicked, this, [this] {
            // Tag 10 is the confirmation: OpenDirect reports true only then, and FO_Result maps it
            // to id 55.
            Tag = 10;
            close();
        });
        connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    }
    ~DirectForm() override { --Seen::alive; }
    void FO_Preset(const TFoPreset& p) override
    {
        QStringList ids;
        // An empty ids list joins to empty text, which is why default-preset log lines read "ids
        // date" with two spaces.
        for (int id : p.ids)
            ids << QString::number(id);
        Seen::log << QStringLiteral("preset mode %1 ids %2 date %3 find %4 select %5 %6")
                         .arg(p.mode)
                         .arg(ids.join(u','))
                         .arg(p.date)
                         .arg(p.ex_id_find)
                         .arg(int(p.mode_select))
                         .arg(p.mode_select_caption);
    }
    TFoResult FO_Result() const override
    {
        TFoResult r;
        // Only id_out depends on the button; the other fields are fixed, so the test can see the
        // whole result is copied to the caller on OK and on Anuluj alike. DataChange is always
        // true, which the plan-board test relies on.
        r.id_out = Tag == 10 ? 55 : 0;
        r.name_out = QStringLiteral("Wybrany");
        r.ile_out = 2.5;
        r.cena_out = 10.25;
        r.DataChange = true;
        return r;
    }
    void BuildForm() override
    {
        Seen::log << QStringLiteral("build");
        if (Seen::throwInBuild)
            throw std::runtime_error("BuildForm <zawiódł>");
    }
    int CommandGetSet(int, int) override { return -2; }
};

// A form whose constructor places a second theme component.
class TwoThemesForm : public TFormBase {
public:
    // Opening this form is expected to fail with the note "Only one instance of TWinXP allowed on
    // form".
    explicit TwoThemesForm(QWidget* parent) : TFormBase(parent)
    {
        new TWinXP(this);
        new TWinXP(this);
    }
};

// Module function handed to RegisterModules: the three RegForm names give window rows 1, 4 and 8 a
// class, while THISTORIA and TDWA_WINXP have no row of their own and are reached by class name
// through OpenDirect.
void testModule(TTD_FO& fo)
{
    fo.RegisterFormClass(QStringLiteral("TFORMY"), formClassOf<RegForm>());
    fo.RegisterFormClass(QStringLiteral("TMASZYNY"), formClassOf<RegForm>());
    fo.RegisterFormClass(QStringLiteral("TNORMALIA"), formClassOf<RegForm>());
    fo.RegisterFormClass(QStringLiteral("THISTORIA"), formClassOf<DirectForm>());
    fo.RegisterFormClass(QStringLiteral("TDWA_WINXP"), formClassOf<TwoThemesForm>());
}

class Navigation : public ::testing::Test {
protected:
    // Order matters: the global L rows are emptied first so no registration or selection state
    // leaks from an earlier test; the modules must be registered before WindowRegister, which
    // fills only the rows whose class a module gave.
    void SetUp() override
    {
        ASSERT_TRUE(box.ok());
        ASSERT_TRUE(QDir().mkpath(box.userFolder()));
        for (int nr = 1; nr <= TLN_WF::kSlots; ++nr)
            wf().L[nr] = TWindowsArrayRecord{};
        Seen::log.clear();
        Seen::throwInBuild = false;
        Seen::lastParent = nullptr;
        clearModalAnswers();
        fo.RegisterModules({&testModule});
        fo.WindowRegister();
    }
    // Every queued modal answer must have been consumed and every test form destroyed.
    void TearDown() override
    {
        EXPECT_EQ(pendingModalAnswers(), 0);
        clearModalAnswers();
        EXPECT_EQ(Seen::alive, 0);
    }

    ProgramSandbox box{{.databases = false}};
    TTD_FO fo;
};

// Part of the note shown when a window that is already open is asked to open again.
const QString kNested = QStringLiteral("Zbyt wiele kolejno otwartych okien");

// Only rows 1, 4 and 8 get a class from the test module. Each registered row takes its caption
// from the table, an ini id of nr × 100 (row 4 gets 400) and a default size of 1010 × 710.
TEST_F(Navigation, WindowRegisterRegistersOnlyTheRowsAModuleGaveAClassFor)
{
    struct Case {
        int nr;
        const char* caption;   // nullptr: not registered
    };
    const Case cases[] = {{1, "Tandrel"}, {2, nullptr},   {4, "Maszyny"}, {7, nullptr},
                          {8, "Normalia"}, {11, nullptr}, {14, nullptr}};
    for (const Case& c : cases) {
        const TWindowsArrayRecord& s = wf().L[c.nr];
        EXPECT_EQ(s.use, c.caption != nullptr) << c.nr;
        if (!c.caption)
            continue;
        EXPECT_EQ(s.Caption, QString::fromUtf8(c.caption)) << c.nr;
        EXPECT_EQ(s.window_ini_id, c.nr * 100) << c.nr;
        EXPECT_EQ(s.default_width, 1010) << c.nr;
        EXPECT_EQ(s.default_height, 710) << c.nr;
    }
    int registered = 0;
    for (int nr = 1; nr <= TLN_WF::kSlots; ++nr)
        registered += wf().L[nr].use ? 1 : 0;
    EXPECT_EQ(registered, 3);
    // The table itself: fourteen windows, keys nr * 100.
    ASSERT_EQ(TTD_FO::WindowTable().size(), 14);
    // The table keeps all fourteen entries whether or not a class was given; this entry's class is
    // not registered by the test module, so its row stays unused.
    EXPECT_STREQ(TTD_FO::WindowTable()[12].formClass, "TCZESCI_D");
    EXPECT_STREQ(TTD_FO::WindowTable()[12].caption, "Części");
}

TEST_F(Navigation, RegisteredWindowsGetTheirPresetsAndCommandAndGiveTheirResult)
{
    struct Case {
        const char* button;
        bool result;
    };
    // ShowRegistered(1, 10, 5) must build with the preset find id 77 and no selection, pass 10 and
    // 5 to CommandGetSet, then show the window titled by its caption; it returns true only for OK.
    for (const Case& c : {Case{"OK", true}, Case{"Anuluj", false}}) {
        Seen::log.clear();
        wf().L[1].ex_id_find = 77;
        // The queued handler runs when the next modal window appears; it logs the title and then
        // presses the button.
        answerNextModal([&](QWidget* w) {
            Seen::log << QStringLiteral("shown %1").arg(w->windowTitle());
            clickButton(QString::fromUtf8(c.button))(w);
        });
        EXPECT_EQ(fo.ShowRegistered(1, 10, 5), c.result) << c.button;
        EXPECT_EQ(Seen::log, QStringList({"build tag 1 find 77 select 0 ", "cmd 10 5", "shown Tandrel"})) << c.button;
    }
}

TEST_F(Navigation, SelectionGivesTheChosenIdOrZeroAndEndsTheSelectionState)
{
    struct Case {
        const char* button;
        int id;
    };
    // SelectRegistered builds in selection mode with the caption and the find id, and returns
    // ID_Out: 42 on OK, 0 on Anuluj. Afterwards the row's selection flag, caption and find id are
    // cleared, so a later plain open is not a selection.
    for (const Case& c : {Case{"OK", 42}, Case{"Anuluj", 0}}) {
        Seen::log.clear();
        answerNextModal(clickButton(QString::fromUtf8(c.button)));
        EXPECT_EQ(fo.SelectRegistered(4, 33, QStringLiteral("Wybierz maszynę")), c.id) << c.button;
        EXPECT_EQ(Seen::log, QStringList({"build tag 4 find 33 select 1 Wybierz maszynę"})) << c.button;
        EXPECT_FALSE(wf().L[4].Mode_Select) << c.button;
        EXPECT_TRUE(wf().L[4].Mode_Select_caption.isEmpty()) << c.button;
        EXPECT_EQ(wf().L[4].ex_id_find, 0) << c.button;
    }
}

// The mould and machine registers opened by their pickers and their plain ways.
struct RegisterWay {
    const char* name;
    int nr;
    std::function<int(TTD_FO&, int id)> pick;
    std::function<void(TTD_FO&, int id)> show;
    const char* caption;
};
// Pairs each register's picker and plain way with its row (moulds 1, machines 4) and picker
// caption, so one loop covers both.
const RegisterWay kRegisterWays[] = {
    {"moulds", 1, [](TTD_FO& f, int id) { return f.GetForm(id); }, [](TTD_FO& f, int id) { f.BazaForm(id); },
     "Wybierz formę"},
    {"machines", 4, [](TTD_FO& f, int id) { return f.GetMaszyna(id); }, [](TTD_FO& f, int id) { f.BazaMAszyn(id); },
     "Wybierz maszynę"},
};

TEST_F(Navigation, ThePickersSelectInTheirRegisterPositionedOnTheRow)
{
    for (const RegisterWay& w : kRegisterWays) {
        // The given id becomes the find id, 0 included.
        for (int fid : {0, 7}) {
            Seen::log.clear();
            answerNextModal(clickButton(QStringLiteral("OK")));
            EXPECT_EQ(w.pick(fo, fid), 42) << w.name << fid;
            EXPECT_EQ(Seen::log,
                      QStringList{QStringLiteral("build tag %1 find %2 select 1 %3").arg(w.nr).arg(fid).arg(QString::fromUtf8(w.caption))})
                << w.name << fid;
        }
    }
}

TEST_F(Navigation, BazaFormAndBazaMAszynOpenTheirRegisterPlainPositionedOnTheRow)
{
    for (const RegisterWay& w : kRegisterWays) {
        for (int idf : {0, 7}) {
            Seen::log.clear();
            // The stale 99 must be overwritten by the given id even when that id is 0, with no
            // selection and an empty caption.
            wf().L[w.nr].ex_id_find = 99;
            answerNextModal(clickButton(QStringLiteral("Anuluj")));
            w.show(fo, idf);
            EXPECT_EQ(Seen::log, QStringList{QStringLiteral("build tag %1 find %2 select 0 ").arg(w.nr).arg(idf)})
                << w.name << idf;
        }
    }
}

TEST_F(Navigation, AWindowOpenedAgainInsideItselfIsRefusedWithTheNote)
{
    QStringList notes;
    int selected = -1;
    bool shown = true;
    answerNextModal([&](QWidget* outer) {
        // The refusal note is itself a modal window, so an answer has to be queued before each
        // refused call.
        answerNextModal(recordTexts(&notes));
        // Inside the open row 4, selecting again must give 0 and showing again false, each with
        // the note, while the outer row keeps its selection state and find id 12, so the outer
        // selection still yields 42.
        selected = fo.SelectRegistered(4, 0, QStringLiteral("Wybierz maszynę"));
        answerNextModal(recordTexts(&notes));
        shown = fo.ShowRegistered(4, 0, 0);
        // The open window is still selecting, positioned as it was.
        EXPECT_TRUE(wf().L[4].Mode_Select);
        EXPECT_EQ(wf().L[4].Mode_Select_caption, QStringLiteral("Wybierz maszynę"));
        EXPECT_EQ(wf().L[4].ex_id_find, 12);
        clickButton(QStringLiteral("OK"))(outer);
    });
    EXPECT_EQ(fo.SelectRegistered(4, 12, QStringLiteral("Wybierz maszynę")), 42);
    EXPECT_EQ(selected, 0);
    EXPECT_FALSE(shown);
    ASSERT_EQ(notes.size(), 2);
    for (const QString& n : notes)
        EXPECT_TRUE(n.contains(kNested)) << n.toStdString();
    // Once the first is closed it opens again.
    answerNextModal(clickButton(QStringLiteral("Anuluj")));
    EXPECT_EQ(fo.SelectRegistered(4, 0, QStringLiteral("Wybierz maszynę")), 0);
}

// A nested BazaForm (or BazaMAszyn) is refused before it touches the open register's find id.
TEST_F(Navigation, ANestedBazaFormLeavesTheOpenRegistersFindId)
{
    for (const RegisterWay& w : kRegisterWays) {
        QStringList notes;
        int findInside = -1;
        // The find id is read right after the refused nested call; it must still be 7, the outer
        // call's value, not 9.
        answerNextModal([&](QWidget* outer) {
            answerNextModal(recordTexts(&notes));
            w.show(fo, 9);
            findInside = wf().L[w.nr].ex_id_find;
            clickButton(QStringLiteral("Anuluj"))(outer);
        });
        w.show(fo, 7);
        EXPECT_EQ(findInside, 7) << w.name;
        ASSERT_EQ(notes.size(), 1) << w.name;
        EXPECT_TRUE(notes[0].contains(kNested)) << notes[0].toStdString();
    }
}

// A direct form gets its preset before BuildForm, and the caller's result gets the form's result
// on both buttons. fo.RV.rID must stay 3, and no test form may be left alive after the call.
TEST_F(Navigation, ADirectFormIsPresetBuiltShownAndReadThenFreed)
{
    TFoPreset p;
    p.mode = 1;
    p.ids = {5, 6};
    p.date = 45000.5;
    p.ex_id_find = 9;
    p.mode_select = true;
    p.mode_select_caption = QStringLiteral("Wybierz pozycję");
    const QString presetLine = QStringLiteral("preset mode 1 ids 5,6 date 45000.5 find 9 select 1 Wybierz pozycję");
    struct Case {
        const char* button;
        bool confirmed;
        int id_out;
    };
    for (const Case& c : {Case{"OK", true, 55}, Case{"Anuluj", false, 0}}) {
        Seen::log.clear();
        fo.RV.rID = 3;
        TFoResult r;
        answerNextModal(clickButton(QString::fromUtf8(c.button)));
        EXPECT_EQ(fo.OpenDirect(QStringLiteral("THISTORIA"), p, &r), c.confirmed) << c.button;
        EXPECT_EQ(Seen::log, QStringList({presetLine, "build"})) << c.button;
        EXPECT_EQ(r.id_out, c.id_out) << c.button;
        EXPECT_EQ(r.name_out, QStringLiteral("Wybrany")) << c.button;
        EXPECT_EQ(r.ile_out, 2.5) << c.button;
        EXPECT_EQ(r.cena_out, 10.25) << c.button;
        EXPECT_TRUE(r.DataChange) << c.button;
        EXPECT_EQ(fo.RV.rID, 3) << c.button;
        EXPECT_EQ(Seen::alive, 0) << c.button;
    }

    // Opened from inside a window, that window is its parent.
    QWidget* outerForm = nullptr;
    // Opening a direct form while registered row 1 is shown must give it that window as parent.
    answerNextModal([&](QWidget* outer) {
        outerForm = outer;
        answerNextModal(clickButton(QStringLiteral("OK")));
        // With only the class name, the default preset is used and no result is asked for.
        EXPECT_TRUE(fo.OpenDirect(QStringLiteral("THISTORIA")));
        clickButton(QStringLiteral("OK"))(outer);
    });
    EXPECT_TRUE(fo.ShowRegistered(1));
    EXPECT_NE(outerForm, nullptr);
    EXPECT_EQ(Seen::lastParent, outerForm);
}

TEST_F(Navigation, AFailingFormIsFreedReportedOnceAndCountsAsCancelled)
{
    struct Case {
        const char* name;
        std::function<bool(TTD_FO&, TFoResult&)> open;
        bool throwInBuild;
        QString text;
    };
    // Each way out of a failed open must show one note, return false, leave the caller's result
    // untouched, free the form, consume the queued answer, put row 1's instance count back to 0
    // and leave row 4 not selecting. The direct form's message shows its angle brackets as
    // entities, so the note escapes the exception text.
    const Case cases[] = {
        {"direct, BuildForm throws",
         [](TTD_FO& f, TFoResult& r) { return f.OpenDirect(QStringLiteral("THISTORIA"), {}, &r); }, true,
         "BuildForm &lt;zawiódł&gt;"},
        {"registered, BuildForm throws", [](TTD_FO& f, TFoResult&) { return f.ShowRegistered(1, 0, 0); }, true,
         "BuildForm zawiódł"},
        {"selection, BuildForm throws",
         [](TTD_FO& f, TFoResult&) { return f.SelectRegistered(4, 1, QStringLiteral("Wybierz")) != 0; }, true,
         "BuildForm zawiódł"},
        {"direct, the form holds two theme components",
         [](TTD_FO& f, TFoResult& r) { return f.OpenDirect(QStringLiteral("TDWA_WINXP"), {}, &r); }, false,
         "Only one instance of TWinXP allowed on form"},
        {"direct, no module gave the class",
         [](TTD_FO& f, TFoResult& r) { return f.OpenDirect(QStringLiteral("TNIEMA"), {}, &r); }, false,
         "próba otwarcia niezarejestrowanego okna TNIEMA"},
    };
    for (const Case& c : cases) {
        Seen::throwInBuild = c.throwInBuild;
        QStringList seen;
        answerNextModal(recordTexts(&seen));
        TFoResult r;
        // A sentinel: any write to the result would change it.
        r.id_out = -7;
        EXPECT_FALSE(c.open(fo, r)) << c.name;
        ASSERT_EQ(seen.size(), 1) << c.name;
        EXPECT_TRUE(seen[0].contains(c.text)) << c.name << ": " << seen[0].toStdString();
        EXPECT_EQ(r.id_out, -7) << c.name;
        EXPECT_EQ(Seen::alive, 0) << c.name;
        EXPECT_EQ(pendingModalAnswers(), 0) << c.name;
        EXPECT_EQ(wf().L[1].licznik_instancji, 0) << c.name;
        EXPECT_FALSE(wf().L[4].Mode_Select) << c.name;
    }
}

TEST_F(Navigation, APlanBoardEventOpensTheRegisterOfItsModeAndItsChangeFlagComesBack)
{
    const QString history = QStringLiteral("preset mode 0 ids  date 0 find 77 select 0 ");
    struct Case {
        int mode;
        bool opens;
    };
    // Only the history register has a class: the schedule's modes open nothing yet.
    for (const Case& c : {Case{0, true}, Case{2, true}, Case{3, false}, Case{6, false}, Case{7, false},
                          Case{10, false}, Case{11, false}, Case{-1, false}}) {
        Seen::log.clear();
        // Reset before each case so a change flag can only come from this case's form.
        fo.DataChange = false;
        if (c.opens)
            answerNextModal(clickButton(QStringLiteral("Anuluj")));
        EXPECT_FALSE(fo.PlanBoardWindow(c.mode, 77)) << c.mode;
        EXPECT_EQ(Seen::log, c.opens ? QStringList({history, "build"}) : QStringList()) << c.mode;
        EXPECT_EQ(fo.DataChange, c.opens) << c.mode;   // the test form always changed data
        EXPECT_EQ(pendingModalAnswers(), 0) << c.mode;
    }

    // A class registered after WindowRegister is still found by name, so mode 8 now opens it with
    // find id 5.
    fo.RegisterFormClass(QStringLiteral("THARMONOGRAM"), formClassOf<DirectForm>());
    Seen::log.clear();
    answerNextModal(clickButton(QStringLiteral("OK")));
    fo.PlanBoardWindow(8, 5);
    EXPECT_EQ(Seen::log, QStringList({"preset mode 0 ids  date 0 find 5 select 0 ", "build"}));
    EXPECT_TRUE(fo.DataChange);

    // A register that cannot open says so once and leaves no change behind.
    fo.DataChange = true;
    // With BuildForm throwing, HistoriaView must show one note and turn a DataChange left at true
    // back to false.
    Seen::throwInBuild = true;
    QStringList seen;
    answerNextModal(recordTexts(&seen));
    fo.HistoriaView(1);
    EXPECT_EQ(seen.size(), 1);
    EXPECT_FALSE(fo.DataChange);
}

} // namespace
