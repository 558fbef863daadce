// The window registry on real forms offscreen: registration, modal opening
// with its commands and result, nesting, selection, docking and the command
// channel, window positions read back from the local INI file, the id list
// over a real data set, the record editor's parameter record, status bars
// and the vertical card's look, copies and preview.
#include "framework/core/dll_params.h"
#include "framework/core/ln_usr.h"
#include "framework/core/ln_wf.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/htmlgrid.h"
#include "framework/dataui/officestatusbar.h"
#include "framework/dataui/xibutton.h"
#include "platform/db/dataset.h"
#include "platform/ini/meminifile.h"
#include "platform/shell/clipboard.h"
#include "support/db_fixture.h"
#include "support/modal_answer.h"
#include "support/program_sandbox.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

#include <functional>
#include <memory>
#include <stdexcept>

using namespace testsupport;

namespace {

// What the probe forms did, across the instances the registry creates.
struct Probe {
    // Entries are appended in call order by every ProbeForm instance the registry creates, since
    // the test has no pointer to those forms beforehand; tests compare the whole list with an
    // expected sequence.
    static inline QStringList log;
    // Raised by the constructor and lowered by the destructor. TearDown expects zero, so a test
    // that leaves a registry-made probe form alive fails there.
    static inline int alive = 0;
    // These two switches make BuildForm or CommandGetSet throw std::runtime_error, so tests can
    // check that the failure reaches the caller and the form is freed.
    static inline bool throwInBuild = false;
    static inline bool throwInCommand = false;
    // The log and both switches are cleared, but alive is left alone: it must count real objects,
    // and zeroing it would hide a leaked form.
    static void reset()
    {
        log.clear();
        throwInBuild = throwInCommand = false;
    }
};

// The registry builds this form through its slot class. Through the interface, the registry's
// command calls reach CommandGetSet.
class ProbeForm : public TFormBase, public ILN_WF_Form_Interface {
public:
    explicit ProbeForm(QWidget* parent) : TFormBase(parent) { ++Probe::alive; }
    ~ProbeForm() override { --Probe::alive; }
    // The form logs "build" and sets its own title before it may throw. Tests compare titles to
    // see whether the slot caption was applied after BuildForm (modal open) or before it
    // (non-modal open).
    void BuildForm() override
    {
        Probe::log << QStringLiteral("build");
        setWindowTitle(QStringLiteral("z BuildForm"));
        if (Probe::throwInBuild)
            throw std::runtime_error("BuildForm zawiódł");
    }
    // The result is n1 + n2, so a sum seen by the caller proves the command reached this form. For
    // example, (10, 5) yields 15 and (1, 0) yields 1.
    int CommandGetSet(int n1, int n2) override
    {
        Probe::log << QStringLiteral("cmd %1 %2").arg(n1).arg(n2);
        if (Probe::throwInCommand)
            throw std::runtime_error("CommandGetSet zawiódł");
        return n1 + n2;
    }
};

// A form without the interface.
class PlainForm : public TFormBase {
public:
    using TFormBase::TFormBase;
};

// Runs f on the registry's modal form once it shows.
void whenShown(std::function<void(TFormBase*)> f)
{
    // One modal answer is queued. Its callback receives the widget once it is shown modally,
    // checks that it is a TFormBase, runs f, and closes the window if f left it visible, so the
    // modal loop always returns.
    answerNextModal([f](QWidget* w) {
        auto* form = dynamic_cast<TFormBase*>(w);
        // A failing ASSERT only returns from this lambda, so f is never called with a null form.
        ASSERT_NE(form, nullptr) << w->metaObject()->className();
        f(form);
        // A callback that already closed, accepted or rejected the form leaves it invisible, so it
        // is not closed a second time.
        if (w->isVisible())
            w->close();
    });
}

// These are fragments of the notes the registry shows. Tests check that a recorded note contains
// them, not that it equals them.
const QString kOccupied = QStringLiteral("próba zarejestrowania okna w zajetej pozycji listy");
const QString kKeyTaken = QStringLiteral("próba zarejestrowania okna o istniejacym ID");
const QString kUnregistered = QStringLiteral("próba otwarcia niezarejestrowanego okna");
const QString kNested = QStringLiteral("Zbyt wiele kolejno otwartych okien");

// The local INI file of the configuration lives in the sandbox while a test runs.
class Registry : public ::testing::Test {
protected:
    // The configuration's local INI object is swapped for one backed by a file in the sandbox user
    // folder. The previous object is kept in saved so TearDown can put it back. Resetting the
    // probe and the modal queue keeps earlier tests from leaking in.
    void SetUp() override
    {
        ASSERT_TRUE(box.ok());
        // The user folder must exist before TMemIniFile can write its file there.
        ASSERT_TRUE(QDir().mkpath(box.userFolder()));
        Probe::reset();
        clearModalAnswers();
        saved = std::move(LorkanPlus->CFG->A.AppLIniFile);
        LorkanPlus->CFG->A.AppLIniFile = std::make_unique<TMemIniFile>(iniPath());
    }
    void TearDown() override
    {
        // A queued answer that nobody consumed means an expected modal window never appeared.
        EXPECT_EQ(pendingModalAnswers(), 0);
        clearModalAnswers();
        // The moved-out configuration object is restored before the leak check, so a failing check
        // still leaves the global configuration as it was.
        LorkanPlus->CFG->A.AppLIniFile = std::move(saved);
        EXPECT_EQ(Probe::alive, 0);
    }
    // The file name is appended directly to the user folder path, with no separator added here.
    QString iniPath() const { return box.userFolder() + QStringLiteral("tandrelSetsLSets.ini"); }
    // The probe form is registered in slot nr under INI key key with a default size of 400 by 300.
    // A fatal failure here only ends this helper, not the calling test.
    void registerProbe(int nr, int key, const QString& caption = QStringLiteral("Okno"))
    {
        wf.SimpleRegister(nr, key, formClassOf<ProbeForm>(), caption, 400, 300);
        ASSERT_TRUE(wf.L[nr].use);
    }

    // No databases are needed here, only the sandbox user folder for the INI file.
    ProgramSandbox box{{.databases = false}};
    std::unique_ptr<TMemIniFile> saved;
    // Each test gets a fresh registry, so every slot starts unused.
    TLN_WF wf;
};

// --- Registration ------------------------------------------------------------------

TEST_F(Registry, SimpleRegisterRefusesOccupiedSlotsTakenKeysKeyZeroAndSlotsOutOfRange)
{
    // Slot 3 holding key 300 is the registration the refused cases collide with.
    registerProbe(3, 300);
    struct Case {
        const char* name;
        int nr, key;
        QString message;   // empty: registered
    };
    // "occupied" reuses slot 3 and "sameKey" reuses key 300. Key 0 is reported with the same
    // message as a taken key. Slots 0 and 101 lie outside the usable range and are reported with
    // the occupied-slot message.
    const Case cases[] = {
        {"free", 4, 400, {}},
        {"occupied", 3, 500, kOccupied},
        {"sameKey", 5, 300, kKeyTaken},
        {"keyZero", 6, 0, kKeyTaken},
        {"slotZero", 0, 700, kOccupied},
        {"slotPastTheEnd", 101, 800, kOccupied},
    };
    // A note answer is queued only for cases that should be refused. For the others, seen must
    // stay empty, proving no note was shown.
    for (const Case& c : cases) {
        QStringList seen;
        if (!c.message.isEmpty())
            answerNextModal(recordTexts(&seen));
        // A different class and default size from the probe, so a refused call that still
        // overwrote slot 3 would show up in the checks below.
        wf.SimpleRegister(c.nr, c.key, formClassOf<PlainForm>(), QStringLiteral("Nowe"), 1010, 710);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(seen.isEmpty()) << c.name;
            EXPECT_TRUE(wf.L[c.nr].use) << c.name;
            EXPECT_EQ(wf.L[c.nr].window_ini_id, c.key) << c.name;
            EXPECT_EQ(wf.L[c.nr].Caption, QStringLiteral("Nowe")) << c.name;
        } else {
            ASSERT_EQ(seen.size(), 1) << c.name;
            EXPECT_TRUE(seen[0].contains(c.message)) << c.name << " " << seen[0].toStdString();
        }
    }
    // The refused registrations changed nothing.
    EXPECT_EQ(wf.L[3].window_ini_id, 300);
    EXPECT_EQ(wf.L[3].Caption, QStringLiteral("Okno"));
    EXPECT_FALSE(wf.L[5].use);
    EXPECT_FALSE(wf.L[6].use);
    // Slot 0 stays unused even after the attempt to register in it.
    EXPECT_FALSE(wf.L[0].use);

    // Unregistering keeps the class: the window still opens.
    wf.UnregisterAll();
    // UnregisterAll clears use and the INI key, yet WShowModal(3) below still builds the probe
    // form, so the slot's form class survives.
    EXPECT_FALSE(wf.L[3].use);
    EXPECT_EQ(wf.L[3].window_ini_id, 0);
    // WModalEnd with a value above zero is what makes WShowModal report true.
    whenShown([this](TFormBase* f) {
        wf.WModalEnd(f, 1);
        f->close();
    });
    EXPECT_TRUE(wf.WShowModal(3, 0, 0));
}

// --- Opening --------------------------------------------------------------------------

TEST_F(Registry, BuildFormThenTheCommandOnlyWhenGivenThenTheSlotCaption)
{
    // The slot caption differs from the title BuildForm sets, so the shown title tells which one
    // won.
    registerProbe(4, 400, QStringLiteral("Maszyny"));
    struct Case {
        int n1, n2;
        QStringList log;
    };
    // With n1 equal to 0 the command is skipped even though n2 is 9. With (10, 77) CommandGetSet
    // runs after BuildForm. In both cases the title at show time is the slot caption, and Tag
    // equals the slot number 4.
    const Case cases[] = {
        {0, 9, {"build", "shown Maszyny tag 4"}},
        {10, 77, {"build", "cmd 10 77", "shown Maszyny tag 4"}},
    };
    for (const Case& c : cases) {
        // The log is cleared per pass because each open appends to it.
        Probe::log.clear();
        whenShown([](TFormBase* f) {
            Probe::log << QStringLiteral("shown %1 tag %2").arg(f->windowTitle()).arg(f->Tag);
        });
        wf.WShowModal(4, c.n1, c.n2);
        EXPECT_EQ(Probe::log, c.log) << c.n1;
    }
    // An empty slot caption leaves the form's own.
    wf.L[4].Caption.clear();
    QString title;
    whenShown([&title](TFormBase* f) { title = f->windowTitle(); });
    wf.WShowModal(4, 0, 0);
    // With the slot caption cleared, the title BuildForm set remains visible.
    EXPECT_EQ(title, QStringLiteral("z BuildForm"));
}

TEST_F(Registry, TrueOnlyWhenTheFormEndedThroughWModalEndAboveZero)
{
    registerProbe(4, 400);
    struct Case {
        const char* name;
        std::function<void(TLN_WF&, TFormBase*)> end;
        bool result;
    };
    // Only WModalEnd above zero gives true, whichever way the dialog closes afterwards: 2 followed
    // by reject gives true, while 0 followed by accept gives false. The cases run in order, so
    // acceptedOnly directly follows a true result.
    const Case cases[] = {
        {"modalEndOne", [](TLN_WF& wf, TFormBase* f) { wf.WModalEnd(f, 1); f->close(); }, true},
        // The previous result does not carry over.
        {"acceptedOnly", [](TLN_WF&, TFormBase* f) { static_cast<QDialog*>(f)->accept(); }, false},
        {"modalEndZero", [](TLN_WF& wf, TFormBase* f) { wf.WModalEnd(f, 0); static_cast<QDialog*>(f)->accept(); }, false},
        {"modalEndTwo", [](TLN_WF& wf, TFormBase* f) { wf.WModalEnd(f, 2); static_cast<QDialog*>(f)->reject(); }, true},
        {"closed", [](TLN_WF&, TFormBase* f) { f->close(); }, false},
    };
    for (const Case& c : cases) {
        whenShown([this, &c](TFormBase* f) { c.end(wf, f); });
        EXPECT_EQ(wf.WShowModal(4, 0, 0), c.result) << c.name;
        // After every open, the instance counter is back to 0 and the slot holds no form, so the
        // modal form is freed before WShowModal returns.
        EXPECT_EQ(wf.L[4].licznik_instancji, 0) << c.name;
        EXPECT_TRUE(wf.L[4].aF.isNull()) << c.name;
    }
}

TEST_F(Registry, NestedOpenOfTheSameWindowIsANoteAndFalseAndItOpensAgainAfterwards)
{
    registerProbe(4, 400);
    QStringList seen;
    bool inner = true;
    int countInside = -1;
    // While the first form is open the counter reads 1. A note answer is queued for the second
    // open of the same slot attempted from inside.
    whenShown([&](TFormBase* f) {
        countInside = wf.L[4].licznik_instancji;
        answerNextModal(recordTexts(&seen));
        inner = wf.WShowModal(4, 0, 0);
        f->close();
    });
    // The outer open ends by close without WModalEnd, hence false.
    EXPECT_FALSE(wf.WShowModal(4, 0, 0));
    EXPECT_EQ(countInside, 1);
    EXPECT_FALSE(inner);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains(kNested));
    EXPECT_EQ(wf.L[4].licznik_instancji, 0);
    // The nested attempt is refused before any second form is built.
    EXPECT_EQ(Probe::log.count(QStringLiteral("build")), 1);

    // The counter dropped back to 0, so the slot opens normally again.
    whenShown([this](TFormBase* f) {
        wf.WModalEnd(f, 1);
        f->close();
    });
    EXPECT_TRUE(wf.WShowModal(4, 0, 0));
}

TEST_F(Registry, AFailingBuildOrCommandReachesTheCallerWithTheFormFreedAndTheCounterKept)
{
    registerProbe(4, 400);
    // In the first pass BuildForm throws. In the second, CommandGetSet throws, which happens only
    // because n1 is 5 and the command is therefore sent.
    for (bool inBuild : {true, false}) {
        Probe::throwInBuild = inBuild;
        Probe::throwInCommand = !inBuild;
        // No modal answer is queued: the form never gets as far as being shown, and the exception
        // leaves WShowModal.
        EXPECT_THROW(wf.WShowModal(4, 5, 0), std::runtime_error) << inBuild;
        // The registry deleted the half-made form and restored the counter on the way out.
        EXPECT_EQ(Probe::alive, 0) << inBuild;
        EXPECT_EQ(wf.L[4].licznik_instancji, 0) << inBuild;
    }
    // The switches are cleared so the same slot can open and close normally.
    Probe::reset();
    whenShown([this](TFormBase* f) {
        wf.WModalEnd(f, 1);
        f->close();
    });
    EXPECT_TRUE(wf.WShowModal(4, 5, 0));
}

TEST_F(Registry, SlotsWithoutAFormClassAndOutOfRangeDoNotOpen)
{
    // Slot 7 was never registered, and 0 and 101 are outside the range. Each gets the
    // unregistered-window note and false.
    for (int nr : {7, 0, 101}) {
        QStringList seen;
        answerNextModal(recordTexts(&seen));
        EXPECT_FALSE(wf.WShowModal(nr, 0, 0)) << nr;
        ASSERT_EQ(seen.size(), 1) << nr;
        EXPECT_TRUE(seen[0].contains(kUnregistered)) << nr;
    }
}

TEST_F(Registry, SelectionReturnsTheIdTheFormWroteAndClearsTheSelectionState)
{
    registerProbe(4, 400);
    struct Case {
        const char* name;
        int idOut;
    };
    for (const Case& c : {Case{"confirmed", 42}, Case{"cancelled", 0}}) {
        // ID_Out is preset to 99 so the result has to come from what the form writes, not from a
        // stale value.
        wf.L[4].ID_Out = 99;
        bool select = false;
        QString question;
        int findId = 0;
        // The selection state is captured while the form is open: the flag, the question text and
        // the id to find, as WShowModalWithSelect set them.
        whenShown([&](TFormBase* f) {
            select = wf.L[4].Mode_Select;
            question = wf.L[4].Mode_Select_caption;
            findId = wf.L[4].ex_id_find;
            // The form writes its answer. The cancelled case writes 0, and 0 is what the caller
            // then receives.
            wf.L[4].ID_Out = c.idOut;
            wf.WModalEnd(f, 1);
            f->close();
        });
        // Here 77 becomes ex_id_find and the text becomes Mode_Select_caption while the form is
        // open.
        EXPECT_EQ(wf.WShowModalWithSelect(4, 77, QStringLiteral("Wybierz maszynę"), 0, 0), c.idOut) << c.name;
        EXPECT_TRUE(select) << c.name;
        EXPECT_EQ(question, QStringLiteral("Wybierz maszynę")) << c.name;
        EXPECT_EQ(findId, 77) << c.name;
        // After return, the flag, question and find id are all cleared, so a later plain open does
        // not start in selection mode.
        EXPECT_FALSE(wf.L[4].Mode_Select) << c.name;
        EXPECT_TRUE(wf.L[4].Mode_Select_caption.isEmpty()) << c.name;
        EXPECT_EQ(wf.L[4].ex_id_find, 0) << c.name;
    }
}

TEST_F(Registry, ANonModalFormIsCreatedOnceKeptAndFreedByDestroy)
{
    registerProbe(5, 500, QStringLiteral("Podgląd"));
    // The second WShow reuses the kept form: one live instance and one build.
    wf.WShow(5);
    wf.WShow(5);
    ASSERT_FALSE(wf.L[5].aF.isNull());
    EXPECT_EQ(Probe::alive, 1);
    EXPECT_EQ(Probe::log, QStringList{QStringLiteral("build")});
    // The kept form's Tag is its slot number.
    EXPECT_EQ(wf.L[5].aF->Tag, 5);
    // The slot's caption comes before BuildForm, which may set its own.
    EXPECT_EQ(wf.L[5].aF->windowTitle(), QStringLiteral("z BuildForm"));
    EXPECT_TRUE(wf.L[5].aF->isVisible());
    // The command reaches the kept form through the slot: 1 + 2 = 3.
    EXPECT_EQ(wf.FMES_Send_Get_nr(5, 1, 2), 3);
    // WHide only hides; the form stays in the slot until WDestroy.
    wf.WHide(5);
    EXPECT_FALSE(wf.L[5].aF->isVisible());
    wf.WDestroy(5);
    EXPECT_TRUE(wf.L[5].aF.isNull());
    EXPECT_EQ(Probe::alive, 0);

    // Opened from a modal window, the kept form outlives it.
    registerProbe(4, 400);
    // The non-modal slot is opened from inside the modal slot's form.
    whenShown([this](TFormBase*) {
        wf.WShow(5);
        ASSERT_FALSE(wf.L[5].aF.isNull());
    });
    wf.WShowModal(4, 0, 0);
    // The modal form was freed while the kept one remains, so exactly one probe is alive.
    EXPECT_TRUE(wf.L[4].aF.isNull());
    ASSERT_FALSE(wf.L[5].aF.isNull());
    EXPECT_EQ(Probe::alive, 1);
    EXPECT_EQ(wf.FMES_Send_Get_nr(5, 1, 2), 3);
    wf.WDestroy(5);
    EXPECT_TRUE(wf.L[5].aF.isNull());
    EXPECT_EQ(Probe::alive, 0);

    QStringList seen;
    answerNextModal(recordTexts(&seen));
    // Slot 6 has no class, so WShow shows the unregistered-window note instead of a form.
    wf.WShow(6);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains(kUnregistered));
}

// --- Docking and commands -------------------------------------------------------------

TEST_F(Registry, DockedPagesAnswerCommandsAndTellTheActivePageKey)
{
    registerProbe(1, 100);   // registered, never docked: its tab index stays 0
    // The six slots 21 to 26 are docked at tab indices 0 to 5, each under its own key.
    const int keys[] = {5000, 5100, 5200, 5300, 5400, 5600};
    QTabWidget pc;
    for (int i = 0; i < 6; ++i) {
        registerProbe(21 + i, keys[i], QStringLiteral("Strona %1").arg(i));
        // Only the first page gets an explicit tab caption. The others pass an empty string and
        // fall back to their slot caption, "Strona i".
        wf.DWDock(21 + i, i, &pc, i == 0 ? QStringLiteral("Podsumowanie") : QString());
    }
    ASSERT_EQ(pc.count(), 6);
    EXPECT_EQ(pc.tabText(0), QStringLiteral("Podsumowanie"));
    EXPECT_EQ(pc.tabText(3), QStringLiteral("Strona 3"));
    // FindDockIniID maps a tab index to the key of the slot docked there. Slot 1 also has index 0
    // but is not docked, so index 0 gives 5000, not 100. Index 6 has nothing and gives 0.
    EXPECT_EQ(wf.FindDockIniID(0), 5000);
    EXPECT_EQ(wf.FindDockIniID(5), 5600);
    EXPECT_EQ(wf.FindDockIniID(6), 0);
    // Docking twice does nothing.
    wf.DWDock(22, 0, &pc, QString());
    EXPECT_EQ(pc.count(), 6);

    // The active page's form answers, unless messages are locked.
    pc.setCurrentIndex(2);
    Probe::log.clear();
    // Tab 2 hosts slot 23's form, which answers (1, 0) with 1.
    EXPECT_EQ(wf.FMES_Send_Get_PControl(&pc, 1, 0), 1);
    // With lock_message set the call returns 0 without reaching the form; the log shows only the
    // first command.
    wf.lock_message = true;
    EXPECT_EQ(wf.FMES_Send_Get_PControl(&pc, 2, 0), 0);
    wf.lock_message = false;
    EXPECT_EQ(Probe::log, QStringList{QStringLiteral("cmd 1 0")});
    // A command by slot number reaches the docked form of slot 24: 10 + 5 = 15.
    EXPECT_EQ(wf.FMES_Send_Get_nr(24, 10, 5), 15);

    // A page without a form, an empty page control, a form without the
    // interface, a slot without a form, slots out of range: -1.
    pc.addTab(new QLabel(QStringLiteral("bez formy")), QStringLiteral("inna"));
    // Index 6 is the label tab, which hosts no form.
    pc.setCurrentIndex(6);
    EXPECT_EQ(wf.FMES_Send_Get_PControl(&pc, 1, 0), -1);
    QTabWidget empty;
    EXPECT_EQ(wf.FMES_Send_Get_PControl(&empty, 1, 0), -1);
    PlainForm plain(nullptr);
    EXPECT_EQ(wf.FMES_Send_Get(&plain, 1, 0), -1);
    // Slot 1 is registered but has no form, since it was neither docked nor shown.
    EXPECT_EQ(wf.FMES_Send_Get_nr(1, 10, 5), -1);
    EXPECT_EQ(wf.FMES_Send_Get_nr(0, 10, 5), -1);
    EXPECT_EQ(wf.FMES_Send_Get_nr(101, 10, 5), -1);

    // Undocking frees the form and its tab.
    wf.DWUnDock(24);
    // The tab count drops from seven to six, and five probes remain.
    EXPECT_EQ(pc.count(), 6);
    EXPECT_EQ(Probe::alive, 5);
    EXPECT_FALSE(wf.L[24].is_docked);
    // An undocked slot answers -1 like a slot without a form.
    EXPECT_EQ(wf.FMES_Send_Get_nr(24, 10, 5), -1);
    // Slot 24 is undocked a second time with no effect; only the label tab remains.
    for (int nr = 21; nr <= 26; ++nr)
        wf.DWUnDock(nr);
    EXPECT_EQ(pc.count(), 1);
}

// Debug output lines that begin with a prefix, while it lives.
class DebugCapture {
public:
    // Messages starting with the prefix are collected. The handler must be a captureless lambda to
    // convert to QtMessageHandler, so the prefix and the target list are static and at most one
    // capture should be live at a time.
    explicit DebugCapture(const QString& prefix)
    {
        prefix_ = prefix;
        lines_ = &lines;
        // Messages not matching the prefix are dropped, not forwarded to the previous handler,
        // until the destructor reinstalls it.
        previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
            if (m.startsWith(prefix_))
                lines_->append(m);
        });
    }
    ~DebugCapture() { qInstallMessageHandler(previous_); }
    QStringList lines;

private:
    static inline QString prefix_;
    static inline QStringList* lines_ = nullptr;
    QtMessageHandler previous_;
};

TEST_F(Registry, AFailedDockResetsTheSlotSilentlyAndTellsTheDebugOutput)
{
    registerProbe(21, 5000);
    QTabWidget pc;
    // The capture is on the heap so it can end, and the old handler come back, right after the
    // docking calls and before the checks.
    auto debug = std::make_unique<DebugCapture>(QStringLiteral("DWDock"));
    QStringList shown;
    answerNextModal(recordTexts(&shown));   // stays unused: nothing is shown
    Probe::throwInBuild = true;
    // BuildForm throws during docking. DWDock catches the failure, resets the slot and only writes
    // a debug line.
    wf.DWDock(21, 0, &pc, QString());
    wf.DWDock(22, 0, &pc, QString());   // no form class
    // Slot 0 is out of range; its failure is the third debug line, whose text is not checked.
    wf.DWDock(0, 0, &pc, QString());
    const QStringList lines = debug->lines;
    debug.reset();
    // The queued answer is still pending, so none of the three failures showed a note.
    EXPECT_EQ(pendingModalAnswers(), 1);
    clearModalAnswers();
    EXPECT_FALSE(wf.L[21].is_docked);
    EXPECT_TRUE(wf.L[21].aF.isNull());
    EXPECT_EQ(pc.count(), 0);
    EXPECT_EQ(Probe::alive, 0);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("BuildForm zawiódł"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("no form class"))) << lines[1].toStdString();

    // A failed dock leaves the slot usable: the next dock succeeds.
    Probe::throwInBuild = false;
    wf.DWDock(21, 0, &pc, QString());
    EXPECT_TRUE(wf.L[21].is_docked);
    wf.DWUnDock(21);
}

// --- Window positions ----------------------------------------------------------------

TEST_F(Registry, PositionsReadBackFromTheFile)
{
    registerProbe(4, 400);
    enum class State { Normal, Maximised, Minimised };
    struct Case {
        const char* name;
        State state;
        int stored;
        bool maximisedAfter;
    };
    // Stored FormState is 0 for normal, 2 for maximised and 1 for minimised. When loaded, a
    // minimised state comes back as a normal window.
    const Case cases[] = {
        {"normal", State::Normal, 0, false},
        {"maximised", State::Maximised, 2, true},
        {"minimisedComesBackNormal", State::Minimised, 1, false},
    };
    for (const Case& c : cases) {
        PlainForm form(nullptr);
        form.Tag = 4;
        // FormSize is stored as left, top, right, bottom with right and bottom exclusive: 110 +
        // 500 = 610 and 120 + 400 = 520.
        form.setGeometry(110, 120, 500, 400);
        form.show();
        if (c.state == State::Maximised)
            form.showMaximized();
        if (c.state == State::Minimised)
            form.showMinimized();
        // An empty key takes the section from the slot found by Tag 4, so "400".
        wf.WindowPositionSave(&form, QString());
        // The file is read back from disk, so saving writes through to the file rather than only
        // to memory.
        const TMemIniFile file(iniPath());
        EXPECT_EQ(file.readString(QStringLiteral("400"), QStringLiteral("FormSize")), QStringLiteral("110,120,610,520"))
            << c.name;
        EXPECT_EQ(file.readInteger(QStringLiteral("400"), QStringLiteral("FormState"), -1), c.stored) << c.name;

        // A new form at different bounds must take on the saved ones.
        PlainForm again(nullptr);
        again.Tag = 4;
        again.setGeometry(10, 10, 200, 100);
        again.show();
        wf.WindowPositionLoad(&again, QString());
        // normalGeometry is compared because a maximised window's geometry follows the screen.
        EXPECT_EQ(again.normalGeometry(), QRect(110, 120, 500, 400)) << c.name;
        EXPECT_EQ(again.isMaximized(), c.maximisedAfter) << c.name;
        EXPECT_FALSE(again.isMinimized()) << c.name;
    }
}

TEST_F(Registry, AStoredSizeThatIsNotFourWholeNumbersKeepsTheWindowsBounds)
{
    // Every text is rejected. This covers absent, empty, too few or too many numbers, non-numbers,
    // decimals, zero width (10 to 10), negative width (10 to 5), zero height (20 to 20) and all
    // zeros.
    const char* const texts[] = {nullptr,    "",           "1,2,3",       "1,2,3,4,5",  "a,b,c,d", "10,20,x,40",
                                 "1.5,2,3,4", "10,20,10,40", "10,20,30,20", "10,20,5,40", "0,0,0,0"};
    for (const char* text : texts) {
        TMemIniFile* ini = LorkanPlus->CFG->A.AppLIniFile.get();
        // The section is erased first so the absent case finds no value left from the previous
        // pass.
        ini->eraseSection(QStringLiteral("okno"));
        if (text)
            ini->writeString(QStringLiteral("okno"), QStringLiteral("FormSize"), QString::fromLatin1(text));
        PlainForm form(nullptr);
        form.setGeometry(30, 40, 200, 100);
        form.show();
        // An explicit section is used here, so the form needs no Tag.
        wf.WindowPositionLoad(&form, QStringLiteral("okno"));
        EXPECT_EQ(form.geometry(), QRect(30, 40, 200, 100)) << (text ? text : "absent");
        EXPECT_FALSE(form.isMaximized());
    }
}

TEST_F(Registry, DisabledPositionsAreNeitherSavedNorLoadedWithoutAKey)
{
    registerProbe(4, 400);
    struct Case {
        const char* name;
        int tag;
        bool slotDisabled, allDisabled;
        QString key;
        QString section;   // empty: nothing written
    };
    const Case cases[] = {
        {"byTag", 4, false, false, {}, QStringLiteral("400")},
        {"slotDisabled", 4, true, false, {}, {}},
        {"allDisabled", 4, false, true, {}, {}},
        {"keyGivenDespiteBoth", 4, true, true, QStringLiteral("77"), QStringLiteral("77")},
        {"noSlot", 0, false, false, {}, {}},
    };
    for (const Case& c : cases) {
        // Memory is cleared and flushed to disk, so the file check sees only this case's writes.
        LorkanPlus->CFG->A.AppLIniFile->clear();
        LorkanPlus->CFG->A.AppLIniFile->updateFile();
        wf.L[4].window_position_disable = c.slotDisabled;
        wf.global_window_position_disable = c.allDisabled;
        PlainForm form(nullptr);
        // Tag 0 means no slot, so nothing is written without a key.
        form.Tag = c.tag;
        form.setGeometry(50, 60, 300, 200);
        wf.WindowPositionSave(&form, c.key);
        const TMemIniFile file(iniPath());
        // An explicit key overrides both disable flags: the position lands under "77".
        EXPECT_EQ(file.sections(), c.section.isEmpty() ? QStringList() : QStringList{c.section}) << c.name;

        // Loading by the same rule: a stored position applies only where saving would write.
        LorkanPlus->CFG->A.AppLIniFile->writeString(QStringLiteral("400"), QStringLiteral("FormSize"),
                                                     QStringLiteral("1,2,301,202"));
        // The stored 1,2,301,202 is a valid 300 by 200 rectangle at (1, 2), so only its top-left
        // corner needs checking.
        form.setGeometry(50, 60, 300, 200);
        wf.WindowPositionLoad(&form, QString());
        const bool applies = c.tag == 4 && !c.slotDisabled && !c.allDisabled;
        EXPECT_EQ(form.geometry().topLeft(), applies ? QPoint(1, 2) : QPoint(50, 60)) << c.name;
    }
    wf.L[4].window_position_disable = false;
    wf.global_window_position_disable = false;
}

TEST_F(Registry, AFailedPositionWriteGoesToTheDebugOutput)
{
    // The file sits in a subfolder SetUp never created, so writing it fails.
    LorkanPlus->CFG->A.AppLIniFile = std::make_unique<TMemIniFile>(box.userFolder() + QStringLiteral("brak/plik.ini"));
    PlainForm form(nullptr);
    DebugCapture debug(QStringLiteral("WindowPositionSave"));
    // An explicit key means no Tag or slot is needed to attempt the write.
    wf.WindowPositionSave(&form, QStringLiteral("10"));
    ASSERT_EQ(debug.lines.size(), 1);
    // The debug line names the file that could not be written.
    EXPECT_TRUE(debug.lines[0].contains(QStringLiteral("brak/plik.ini"))) << debug.lines[0].toStdString();
}

TEST_F(Registry, RestoreGivesTheDefaultSizeCentredAndNormal)
{
    // 420 by 310 is the slot's registered default size that restore falls back to.
    wf.SimpleRegister(4, 400, formClassOf<PlainForm>(), QStringLiteral("Okno"), 420, 310);
    PlainForm form(nullptr);
    form.Tag = 4;
    form.setGeometry(5, 5, 100, 100);
    form.show();
    form.showMaximized();
    // The maximised form comes back normal, at the registered size, centred on its screen's
    // available area.
    wf.WindowPositionRestore(&form);
    EXPECT_FALSE(form.isMaximized());
    EXPECT_EQ(form.size(), QSize(420, 310));
    EXPECT_EQ(form.geometry().center(), form.screen()->availableGeometry().center());
}

// --- Window dressing -----------------------------------------------------------------

TEST_F(Registry, CaptionsSelectionPanelAndMenuButton)
{
    registerProbe(4, 400, QStringLiteral("Maszyny"));
    PlainForm form(nullptr);
    QLabel header;
    // The window title is always the slot caption. The header shows CaptionEX when set, otherwise
    // the slot caption.
    for (const QString& ex : {QString(), QStringLiteral("Maszyny - wybór")}) {
        wf.L[4].CaptionEX = ex;
        wf.WC_SetCaptions(4, &form, &header);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Maszyny"));
        EXPECT_EQ(header.text(), ex.isEmpty() ? QStringLiteral("Maszyny") : ex);
    }

    // Controls inside a window, as they stand in a form.
    QWidget host;
    // A child not explicitly hidden reports isHidden false even while its parent is not shown, so
    // the checks see only what WC_SetSelectPanel did.
    auto* panel = new QWidget(&host);
    auto* question = new QLabel(&host);
    wf.L[4].Mode_Select = true;
    wf.L[4].Mode_Select_caption = QStringLiteral("Wskaż maszynę");
    wf.WC_SetSelectPanel(4, panel, question);
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(question->text(), QStringLiteral("Wskaż maszynę"));
    wf.L[4].Mode_Select = false;
    wf.WC_SetSelectPanel(4, panel, question);
    EXPECT_TRUE(panel->isHidden());

    // WC_MenuButton toggles the tab widget's visibility and sets the button image to the last
    // argument when hiding and to the third when showing.
    auto* button = new TXiButton(&host);
    auto* tabs = new QWidget(&host);
    wf.WC_MenuButton(button, tabs, 0, 1);   // shown -> hidden
    EXPECT_TRUE(tabs->isHidden());
    EXPECT_EQ(button->ImageIndex(), 1);
    wf.WC_MenuButton(button, tabs, 0, 1);
    EXPECT_FALSE(tabs->isHidden());
    EXPECT_EQ(button->ImageIndex(), 0);
}

TEST_F(Registry, StatusBarPanelsWithEscapedNamesBesideTheSimplePanel)
{
    TLN_Usr& u = *LorkanPlus->USR;
    // Both values are global and are put back at the end of the test.
    const QString user = u.CU.user2, profile = LorkanPlus->CFG->CS.profil_c_name;
    // The markup characters in these names appear escaped in the panels (&lt;, &gt;, &amp;) while
    // the bold tags around them stay markup.
    u.CU.user2 = QStringLiteral("Nowak <i>Ewa</i>");
    LorkanPlus->CFG->CS.profil_c_name = QStringLiteral("Kierownik & zastępca");

    QPixmap red(16, 16);
    red.fill(Qt::red);
    TOfficeStatusBar sb;
    // Image 0 is empty and image 1 is solid red, so the centre pixel shows which image a panel
    // holds.
    sb.setImages({QPixmap(), red});
    sb.setSimplePanel(true);
    // The simple text is kept exactly as given, tags included.
    sb.setSimpleText(QStringLiteral("wersja<b>1</b>"));
    // Two panels are created: one for the logged-in user and one for the profile.
    wf.WC_StatusBarCreate(&sb);
    ASSERT_EQ(sb.statusPanelCount(), 2);
    EXPECT_EQ(sb.panelText(0), QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp; Zalogowany <b> Nowak &lt;i&gt;Ewa&lt;/i&gt;"
                                              "</b>&nbsp;&nbsp;&nbsp;&nbsp;"));
    EXPECT_EQ(sb.statusPanel(1)->property("markup").toString(),
              QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp; Profil <b> Kierownik &amp; zastępca</b>&nbsp;&nbsp;&nbsp;&nbsp;"));
    // The new panel takes index 2, with its width fixed at 20 through equal minimum and maximum.
    EXPECT_EQ(wf.WC_StatusBarAdd(&sb, psImage, true, 20), 2);
    EXPECT_EQ(sb.statusPanel(2)->maximumWidth(), 20);
    EXPECT_EQ(sb.statusPanel(2)->minimumWidth(), 20);
    sb.setPanelImage(2, 1);
    EXPECT_EQ(sb.statusPanel(2)->pixmap().toImage().pixelColor(8, 8), QColor(Qt::red));

    // The simple panel hides the panels and keeps them.
    sb.show();
    EXPECT_TRUE(sb.simplePanel()->isVisible());
    EXPECT_FALSE(sb.statusPanel(0)->isVisible());
    // Switching the simple panel off shows the panels again and keeps the simple text unchanged.
    sb.setSimplePanel(false);
    EXPECT_FALSE(sb.simplePanel()->isVisible());
    EXPECT_TRUE(sb.statusPanel(0)->isVisible());
    EXPECT_EQ(sb.simpleText(), QStringLiteral("wersja<b>1</b>"));
    // Image index -1 clears the panel's picture.
    sb.setPanelImage(2, -1);
    EXPECT_TRUE(sb.statusPanel(2)->pixmap().isNull());
    // Calling create again rebuilds the two standard panels, and the added image panel at index 2
    // is gone.
    wf.WC_StatusBarCreate(&sb);
    EXPECT_EQ(sb.statusPanelCount(), 2);

    u.CU.user2 = user;
    LorkanPlus->CFG->CS.profil_c_name = profile;
}

TEST_F(Registry, VerticalCardLooksCopiesWithoutTagsAndPreviews)
{
    THtmlGrid sg;
    sg.setColumnCount(2);
    // The vertical card gets 100 rows, with the caption passed alongside.
    wf.WC_VGrid(&sg, QStringLiteral("Karta maszyny"));
    EXPECT_EQ(sg.rowCount(), 100);
    sg.setColumnWidth(0, 120);
    sg.setColumnWidth(1, 160);
    sg.setHtml(0, 0, QStringLiteral("<b>Nazwa</b>"));
    sg.setHtml(0, 1, QStringLiteral("Prasa &lt;1&gt;"));
    sg.setHtml(1, 0, QStringLiteral("Kod"));
    // On copy, tags are stripped and entities decoded, as in "Prasa <1>". The non-breaking space
    // and image after "K-7" do not survive.
    sg.setHtml(1, 1, QStringLiteral("<font color=clRed>K-7</font>&nbsp;<img src=\"idx:0\">"));
    sg.resize(300, 200);
    sg.show();

    // Row bands: blue-white, then white; 18-pixel rows.
    const QImage shot = sg.grab().toImage();
    // Rows are 18 pixels high, so y 9 and 27 sample the middles of rows 0 and 1, and x 115 lies
    // inside column 0.
    EXPECT_EQ(sg.rowHeight(0), 18);
    // Row 0's band colour is given as a BGR value and converted by fromBgr.
    EXPECT_EQ(shot.pixelColor(115, 9), richtext::fromBgr(0xF7E3DB));
    EXPECT_EQ(shot.pixelColor(115, 27), QColor(Qt::white));

    // Command 2 copies the whole card with a tab between columns and a newline between rows. The
    // 98 empty rows add nothing to the text.
    wf.WC_VGridMenu(&sg, 2);
    EXPECT_EQ(shell::clipboardText(), QStringLiteral("Nazwa\tPrasa <1>\nKod\tK-7"));
    sg.setCurrentCell(1, 0);
    // Command 3 copies the second column of the current row even though column 0 is current.
    wf.WC_VGridMenu(&sg, 3);
    EXPECT_EQ(shell::clipboardText(), QStringLiteral("K-7"));
    sg.setCurrentCell(0, 1);
    // Ctrl+C copies the current cell's text.
    QTest::keyClick(&sg, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(shell::clipboardText(), QStringLiteral("Prasa <1>"));

    QString title;
    QStringList actions;
    int pages = 0;
    // The preview dialog's title, action texts and page count are recorded, then its close action
    // is triggered to end the modal loop.
    answerNextModal([&](QWidget* w) {
        title = w->windowTitle();
        for (QAction* a : w->findChildren<QAction*>())
            actions << a->text();
        if (auto* preview = w->findChild<QPrintPreviewWidget*>())
            pages = preview->pageCount();
        for (QAction* a : w->findChildren<QAction*>())
            if (a->text() == QStringLiteral("Zamknij"))
                a->trigger();
    });
    // Command 1 opens the print preview as a modal window.
    wf.WC_VGridMenu(&sg, 1);
    EXPECT_EQ(title, QStringLiteral("Podgląd"));
    for (const char* a : {"Previous", "Next", "Drukuj", "Zamknij"})
        EXPECT_TRUE(actions.contains(QString::fromLatin1(a))) << a;
    // The two filled rows fit on a single page.
    EXPECT_EQ(pages, 1);
}

// --- Export list and record editor ---------------------------------------------------

TEST_F(Registry, ExportAndEditorEntriesStayInsideTheirArrays)
{
    // DSE_SetString writes at 19 and advances idx to 20, and DSE_SetFloat writes at 20 and
    // advances it to 21. Index 21 is past the end, so DSE_SetInteger writes nothing and idx stays.
    int idx = 19;
    wf.DSE_SetString(idx, QStringLiteral("a"), QStringLiteral("A"));
    wf.DSE_SetFloat(idx, QStringLiteral("b"), QStringLiteral("B"));
    EXPECT_EQ(idx, 21);
    wf.DSE_SetInteger(idx, QStringLiteral("c"), QStringLiteral("C"));
    EXPECT_EQ(idx, 21);
    EXPECT_EQ(wf.DSE.f[20].field, QStringLiteral("b"));
    // The float entry is stored with mode 2.
    EXPECT_EQ(wf.DSE.f[20].mode, 2);
    int negative = -1;
    // A negative index is refused the same way and left unchanged.
    wf.DSE_SetInteger(negative, QStringLiteral("c"), QStringLiteral("C"));
    EXPECT_EQ(negative, -1);

    wf.SSQLEdit_reset();
    // Editor indices 0 and 5 are outside the range the editor accepts, so neither call writes
    // anything.
    wf.SSQLEdit_Add_Str(0, QStringLiteral("x"), QStringLiteral("X"), 5);
    wf.SSQLEdit_Add_Bool(5, QStringLiteral("x"), QStringLiteral("X"), QStringLiteral("1"), QStringLiteral("0"));
    EXPECT_TRUE(wf.SSQLE.ME[0].aField.isEmpty());
}

TEST_F(Registry, RecordEditorParameterRecord)
{
    wf.SSQLEdit_reset();
    wf.SSQLEdit_Add_Str(1, QStringLiteral("nazwa"), QStringLiteral("Nazwa"), 50);
    wf.SSQLEdit_Add_Bool(2, QStringLiteral("aktywny"), QStringLiteral("Aktywny"), QStringLiteral("T"),
                         QStringLiteral("N"));
    wf.SSQLEdit_Add_DT(3, true, QStringLiteral("data_a"), QStringLiteral("Data"), true, true);
    wf.SSQLEdit_Add_DT(4, false, QStringLiteral("data_b"), QStringLiteral("Dzień"), true, false);
    // The memo entry takes no index; its caption and field go to s[3] and s[4].
    wf.SSQLEdit_Add_Memo(QStringLiteral("uwagi"), QStringLiteral("Uwagi"));

    // The first argument 0 is used for a new record. Here 12 goes to i[0], 34 to i[2], and the
    // table, master column and title to s[1], s[2] and s[5].
    const TSimpleSQLEditCall call = wf.SSQLEditParams(0, 12, 34, QStringLiteral("maszyny"),
                                                      QStringLiteral("Edycja maszyny"), QStringLiteral("id_m"));
    const TDLL_ParamsEx& p = call.p;
    // DLLText reads one parameter string slot back as a QString.
    const auto s = [&p](int i) { return DLLText(p.s[i]); };
    EXPECT_EQ(int32_t(p.i[0]), 12);
    EXPECT_EQ(int32_t(p.i[1]), 0);
    EXPECT_EQ(int32_t(p.i[2]), 34);
    EXPECT_EQ(s(1), QStringLiteral("maszyny"));
    EXPECT_EQ(s(2), QStringLiteral("id_m"));
    EXPECT_EQ(s(3), QStringLiteral("Uwagi"));
    EXPECT_EQ(s(4), QStringLiteral("uwagi"));
    EXPECT_EQ(s(5), QStringLiteral("Edycja maszyny"));
    struct Entry {
        const char *name, *field, *yes, *no;
        int mode, length;
        bool required, startEmpty;
    };
    // Entry k fills the block starting at 10 * k. It holds name, field and yes/no texts in s, mode
    // and length in i, and two flags in b. Non-boolean entries get "Tak"/"Nie" as yes/no texts.
    // String is mode 0 with its length, boolean is mode 1, and the two date entries are mode 2 or
    // 3 depending on their first flag.
    const Entry entries[] = {
        {"Nazwa", "nazwa", "Tak", "Nie", 0, 50, false, false},
        {"Aktywny", "aktywny", "T", "N", 1, 0, false, false},
        {"Data", "data_a", "Tak", "Nie", 2, 0, true, true},
        {"Dzień", "data_b", "Tak", "Nie", 3, 0, true, false},
    };
    // For k = 3: s[30] is "Data", s[31] is "data_a", i[30] is 2, and b[30] and b[31] are both
    // true.
    for (int k = 1; k <= 4; ++k) {
        const Entry& e = entries[k - 1];
        EXPECT_EQ(s(10 * k), QString::fromUtf8(e.name)) << k;
        EXPECT_EQ(s(10 * k + 1), QString::fromUtf8(e.field)) << k;
        EXPECT_EQ(s(10 * k + 2), QString::fromUtf8(e.yes)) << k;
        EXPECT_EQ(s(10 * k + 3), QString::fromUtf8(e.no)) << k;
        EXPECT_EQ(int32_t(p.i[10 * k]), e.mode) << k;
        EXPECT_EQ(int32_t(p.i[10 * k + 1]), e.length) << k;
        EXPECT_EQ(bool(p.b[10 * k]), e.required) << k;
        EXPECT_EQ(bool(p.b[10 * k + 1]), e.startEmpty) << k;
    }
    // Other slots neutral.
    EXPECT_EQ(s(0), QString());
    EXPECT_EQ(int32_t(p.i[3]), 0);
    // c[0] holds a fixed value whatever the entries are.
    EXPECT_EQ(int32_t(p.c[0]), 0xFFFFFF);
    // Editing an existing row names no master column.
    EXPECT_EQ(DLLText(wf.SSQLEditParams(1, 12, 34, QStringLiteral("maszyny"), QString(),
                                        QStringLiteral("id_m")).p.s[2]),
              QString());
}

// --- Selection list over a real data set ---------------------------------------------

class IdList : public EmbeddedDb {
protected:
    // A fresh registry over the embedded database fixture for each test.
    TLN_WF wf;
};

// The registry's record editor reaches the library on the main database.
TEST_F(IdList, SSQLEditWritesThroughTheLibrarysEditor)
{
    // The main database points at the fixture only for this call and is cleared afterwards, so
    // later tests do not reach it.
    LorkanPlus->CFG->DB.BaseDataBase = &db;
    wf.SSQLEdit_reset();
    wf.SSQLEdit_Add_Str(1, QStringLiteral("fraza"), QStringLiteral("Fraza"), 50);
    QString title;
    testsupport::answerNextModal([&](QWidget* w) {
        title = w->windowTitle();
        // The edit box is found as the line edit inside the widget named MultiEdit1.
        QLineEdit* box = w->findChild<QWidget*>(QStringLiteral("MultiEdit1"))->findChild<QLineEdit*>();
        ASSERT_NE(box, nullptr);
        box->setText(QStringLiteral("Pęknięcie"));
        // clickButton returns a callable that presses the named button on w.
        testsupport::clickButton(QStringLiteral("OK"))(w);
    });
    // An empty master column is passed; the returned value is the id of the new row.
    const int id = wf.SSQLEdit(0, 0, 0, QStringLiteral("slownik"), QStringLiteral("Nowa fraza"), QString());
    EXPECT_EQ(testsupport::pendingModalAnswers(), 0);
    testsupport::clearModalAnswers();
    LorkanPlus->CFG->DB.BaseDataBase = nullptr;
    EXPECT_EQ(title, QStringLiteral("Nowa fraza"));
    ASSERT_GT(id, 0);
    // The stored text is read back in a transaction of its own.
    tdb::Query q(db);
    q.transaction().start();
    q.setSql(QStringLiteral("select fraza from slownik where id = :id"));
    q.setParam(QStringLiteral("id"), id);
    q.exec();
    EXPECT_EQ(q.field(0).asString(), QStringLiteral("Pęknięcie"));
    q.transaction().commit();
}

TEST_F(IdList, IdsOfFlaggedRowsOrEveryRowAndAnEmptyListOnAnyError)
{
    // Column m holds 1, 0, 5 and null; t is text. Together they cover flagged, unflagged, null and
    // non-numeric flags.
    const QString rows = QStringLiteral(
        "select 1 as id, 1 as m, 'x' as t from rdb$database union all "
        "select 2, 0, 'y' from rdb$database union all "
        "select 3, 5, 'z' from rdb$database union all "
        "select 4, null, 'w' from rdb$database");
    struct Case {
        const char* name;
        QString sql;
        QString flag;
        bool noTest;
        QList<int> ids;
    };
    // Rows whose flag is nonzero are kept, and 0 or null are not. The flag field name matches
    // regardless of case. noTest takes every row even with an unknown flag name. Without it, an
    // unknown name, a text flag or a missing id column yields an empty list.
    const Case cases[] = {
        {"flagged", rows, QStringLiteral("M"), false, {1, 3}},
        {"flagCaseBlind", rows, QStringLiteral("m"), false, {1, 3}},
        {"everyRow", rows, QStringLiteral("NIEMA"), true, {1, 2, 3, 4}},
        {"empty", QStringLiteral("select * from (%1) where id > 100").arg(rows), QStringLiteral("M"), false, {}},
        {"unknownFlag", rows, QStringLiteral("NIEMA"), false, {}},
        {"textFlag", rows, QStringLiteral("T"), false, {}},
        {"noIdColumn", QStringLiteral("select 1 as m from rdb$database"), QStringLiteral("M"), false, {}},
    };
    for (const Case& c : cases) {
        // A stale list with one id is preset, so each case has to overwrite or clear it.
        wf.ID_LIST.t_id = {99};
        wf.ID_LIST.count = 1;
        wf.ID_LIST.use = true;
        tdb::DataSet ds(db);
        ds.setSql(c.sql);
        ds.open(1);
        wf.GetIdToIDList(ds, c.flag, c.noTest);
        // As vectors: comparing two empty lists hands memcmp null pointers.
        EXPECT_EQ(std::vector<int>(wf.ID_LIST.t_id.begin(), wf.ID_LIST.t_id.end()),
                  std::vector<int>(c.ids.begin(), c.ids.end())) << c.name;
        EXPECT_EQ(wf.ID_LIST.count, c.ids.size()) << c.name;
        // use is true only when ids were collected.
        EXPECT_EQ(wf.ID_LIST.use, !c.ids.isEmpty()) << c.name;
        if (!c.ids.isEmpty()) {
            // After a successful collection the data set is left on its last row.
            EXPECT_EQ(ds.currentRow(), ds.rowCount() - 1) << c.name;
        }
    }
}

} // namespace
