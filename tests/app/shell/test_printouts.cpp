// Every printout of the program prepared over a small plant (a long Polish
// name, full dates and date-times, fractions): the column lists of the
// registers, the schedule's order sheet and summary, the history's sheets,
// the parts reports and labels, the mould and machine sheets, the urgent
// list and the statistics sheets. Each text its cell cuts is reported as
// "report / text: what"; any finding outside the exceptions fails.
#include "app/maintenance/harmonogram.h"
#include "app/maintenance/historia.h"
#include "app/maintenance/historia_reports.h"
#include "app/maintenance/maintenance.h"
#include "app/maintenance/zpilne.h"
#include "app/moulds/firmy.h"
#include "app/moulds/formy.h"
#include "app/moulds/maszyny.h"
#include "app/moulds/moulds.h"
#include "app/parts/czesci.h"
#include "app/parts/dokumenty.h"
#include "app/parts/normalia.h"
#include "app/parts/parts.h"
#include "app/parts/zasoby.h"
#include "app/shell/utd_fo.h"
#include "app/shell/utd_set.h"
#include "app/shell/wfdm.h"
#include "app/statistics/statistics.h"
#include "app/statistics/statisticspage.h"
#include "app/statistics/statystyki_host.h"
#include "app/statistics/ustat_b1.h"
#include "app/statistics/ustatystyki_data.h"
#include "app/statistics/utd_hd.h"
#include "framework/core/dsarray.h"
#include "framework/core/ln_usr.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/frtool.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/code_ean.h"
#include "framework/util/mytime.h"
#include "platform/db/dataset.h"
#include "platform/ini/meminifile.h"
#include "platform/report/previewwidget.h"
#include "platform/report/previewwindow.h"
#include "platform/report/report.h"
#include "support/modal_answer.h"
#include "support/plant_rows.h"
#include "support/register_test.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QMenu>
#include <QRegularExpression>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <functional>
#include <iostream>

using namespace testsupport;

namespace {

// Turns a calendar date and an optional clock time into the program's numeric time through
// Tmytime::FromQDateTime. Hour, minute and second default to zero, so at(2026, 3, 1) is the first
// instant of March 1.
double at(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return Tmytime::FromQDateTime(QDateTime(QDate(y, m, d), QTime(h, min, s)));
}

// The present of the registers: 2026-03-11 15:00.
const double kNow = at(2026, 3, 11, 15);

// A mould name with Polish diacritics and a dash, long enough to overrun narrow cells. It is
// inserted as mould 1 and reused in the statistics selection text, so the fixture and the criteria
// name the same mould.
const QString kLongMould = QStringLiteral("Obudowa przekładni ślimakowej z gniazdem łożyska – wersja źdźbłowa");
// The user inserted through plantrows::userWithoutFirstName with 40, the value that events 20 and
// 30 carry in id_po, so their printouts show this surname.
const QString kLongPerson = QStringLiteral("Grzegorzewski-Szczęśniak");

// Findings that stay, with their reason: report, a text it begins with.
struct Exception {
    // The printout name exactly as it is passed to Findings::add.
    const char* report;
    // Matched as a prefix of the cut text, not as the whole text.
    const char* text;
    // Documents the exception only; excepted never reads it.
    const char* reason;
};
// Each entry excuses the findings of its report whose text begins with the entry's text. The two
// label names follow the numbering of the parts' label menu actions.
const Exception kExceptions[] = {
    // A label keeps the size of its label stock; a longer name is cut at its edge.
    {"Części Etykiety 1", "", "label stock of a fixed size"},
    {"Części Etykiety 2", "", "label stock of a fixed size"},
};

// Scans kExceptions linearly. The report must equal the entry exactly, while the text only has to
// start with it. Each UTF-8 literal is converted first, so Polish report names compare correctly.
bool excepted(const QString& report, const QString& text)
{
    for (const Exception& e : kExceptions)
        if (report == QString::fromUtf8(e.report) && text.startsWith(QString::fromUtf8(e.text)))
            return true;
    return false;
}

// Collects the problems of each printout as text lines, together with the names of the printouts
// looked at. The test fails on any line and on fewer than 25 names.
struct Findings {
    // Each entry is "report / \"text\": what", or a marker line: "(no page)", "(no preview:
    // class)" or "(no report)".
    QStringList lines;
    QStringList seen;   // the reports looked at
    // Records the name, writes an optional PDF and flags a prepared report without pages. It then
    // adds each misfit from report::misfits that no exception covers, showing at most the first 60
    // characters of its text.
    void add(const QString& report, const report::PreparedReport& p)
    {
        seen << report;
        std::cerr << "printout: " << report.toStdString() << std::endl;
        // To look at them: TANDREL_PRINTOUTS_PDF names a folder for one PDF per printout.
        const QString folder = qEnvironmentVariable("TANDREL_PRINTOUTS_PDF");
        if (!folder.isEmpty())
            FR_Tool()->frxPDFExport1->write(p, folder + u'/' + QString(report).replace(u' ', u'_') + ".pdf");
        if (p.pages.isEmpty())
            lines << report + QStringLiteral(" / (no page)");
        for (const report::TextMisfit& m : report::misfits(p))
            if (!excepted(report, m.text))
                lines << QStringLiteral("%1 / \"%2\": %3").arg(report, m.text.left(60), m.what);
    }
    // The next preview window's report as name; the window is closed.
    ModalAnswer preview(const QString& name)
    {
        // Runs when the next modal window appears. It captures this, so the Findings must still
        // exist by then.
        return [this, name](QWidget* w) {
            auto* p = qobject_cast<report::PreviewWindow*>(w);
            // A modal window that is not a preview is recorded with its class name and closed, so
            // the test goes on instead of waiting on it.
            if (!p) {
                lines << name + QStringLiteral(" / (no preview: ") + w->metaObject()->className() + u')';
                w->close();
                return;
            }
            // The prepared report is read while the window is still open; reject closes it
            // afterwards.
            add(name, p->preview()->prepared());
            p->reject();
        };
    }
};

// Lets the static helpers and lambdas reach the running test's Findings. It is set at the start of
// the test and reset to nullptr before the expectations.
Findings* found = nullptr;

class Printouts : public RegisterTest {
protected:
    // Runs once for the suite, before any test opens a register. TSTAT_B1 is registered by name
    // next to the four modules.
    static void SetUpTestSuite()
    {
        TD_FO->RegisterModules({MouldsModule, MaintenanceModule, PartsModule, StatisticsModule});
        TD_FO->RegisterFormClass(QStringLiteral("TSTAT_B1"), formClassOf<TSTAT_B1>());
    }
    QList<QStringList> Fixture() const override
    {
        // Builds an insert into ev with the EAN-13 of the id as barcode. cols and vals must each
        // begin with a comma: ev(21, 2, ", timea, id_m, name", ...) yields "(id, mode, barcode,
        // timea, id_m, name) values (21, 2, '<ean>', '2026-03-10 11:00:00', 1, 'Wyciek oleju')".
        const auto ev = [](int id, int mode, const char* cols, const QString& vals) {
            return QStringLiteral("insert into ev (id, mode, barcode%1) values (%2, %3, '%4'%5)")
                .arg(QLatin1String(cols)).arg(id).arg(mode).arg(Code_Ean->Ean13Create(id)).arg(vals);
        };
        const QString mould = kLongMould;
        return {{
            QStringLiteral("insert into formy (id, nazwa, kod1, kod2, fp, status) values "
                           "(1, '%1', 'PRZ-2026/ŁÓDŹ-17', 'Ż-4417', 1, 0)").arg(mould),
            QStringLiteral("insert into formy (id, nazwa, kod1, fp, status) values (2, 'Kubek', 'K-1', 1, 0)"),
            QStringLiteral("insert into ln_dict (id, typ, kod, fraza) values (301, 1, 'P', 'Przekładnie ślimakowe')"),
            QStringLiteral("insert into ln_dict (id, typ, fraza) values (201, 13, 'Łożyska toczne')"),
            QStringLiteral("insert into ln_dict (id, typ, fraza) values (501, 17, 'Dokumentacja techniczno-ruchowa')"),
            QStringLiteral("insert into ln_dict (id, typ, kod, fraza) values (61, 16, 'M', 'Mechaniczna')"),
            QStringLiteral("insert into formy_l (idf, ids) values (1, 301)"),
            plantrows::userWithoutFirstName(40, kLongPerson, 1, QStringLiteral("X1")),
            QStringLiteral("insert into maszyny (id, nazwa, symbol1, lokalizacja) values "
                           "(1, 'Wtryskarka hydrauliczna Engel Victory 200/50 Spex', 'ENG-200/50', 'Hala północna')"),
            QStringLiteral("insert into maszyny_lf (idm, idf) values (1, 1)"),
            QStringLiteral("insert into firmy (id, nazwa, nazwas, kraj, kod, miasto, ulica, tel) values (6, "
                           "'Przedsiębiorstwo Produkcyjno-Handlowe Źródło Spółka z o.o.', 'PPH Źródło', 'Polska', "
                           "'93-121', 'Łódź', 'ul. Księcia Józefa Poniatowskiego 123/45', '+48 42 123 45 67')"),
            QStringLiteral("insert into normalia (id, m, nazwa, symbol, nrreferencyjny, nrzamowieniowy, opis, producent) "
                           "values (1, 0, 'Tuleja prowadząca ze stali nierdzewnej', 'Z10/36x56', 'REF-2026-000917', "
                           "'ZAM-2026-12-17', 'hartowana, szlifowana', 'Hasco Hasenclever')"),
            QStringLiteral("insert into czesci (id, nazwa, symbol, id_k, ile, imin, iopt, cena, cena2, jm) values "
                           "(1, 'Łożysko kulkowe zwykłe jednorzędowe', '6204-2RS', 201, 12.75, 2, 5, 1234.56, 99.9, 'szt.')"),
            QStringLiteral("insert into dokumenty (id, m, nazwa, jest, id_m, lokalizacja, lokalizacja2, uwagi) values "
                           "(1, 0, 'Dokumentacja techniczno-ruchowa formy wtryskowej', 1, 1, 'Szafa 3, półka 2', "
                           "'Archiwum zakładowe', 'kopia zgodna z oryginałem')"),
            QStringLiteral("insert into zasoby (id, nazwa, uwagi, path, ico, ofolder, m) values "
                           "(1, 'Rysunek złożeniowy formy.pdf', 'wersja ostateczna', 'rysunki/złożenie.pdf', 0, 0, 0)"),
            // A failure with every time given, an order with its checklist, a
            // formal activity and a warning, all in March 2026.
            ev(20, 0, ", timea, timeb, timee, id_m, id_po, ok, a_waga, kategoria, name, txt1, koszt, godzinp",
               QStringLiteral(", '2026-03-02 23:58:59', '2026-03-02 22:59:58', '2026-03-03 08:00:00', 1, 40, 0, 3, 61, "
                              "'Pęknięcie tulei wypychacza w gnieździe trzecim', 'tuleja pęknięta', 1234.5, 2.75")),
            ev(21, 2, ", timea, id_m, name", QStringLiteral(", '2026-03-10 11:00:00', 1, 'Wyciek oleju'")),
            ev(30, 7, ", timea, p_status, p_podmiot, id_m, p_idi, id_po, name, txt1",
               QStringLiteral(", '2026-03-12 00:00:00', 1, 0, 1, 0, 40, 'Przegląd okresowy formy po 100 000 cykli', "
                              "'Sprawdzić prowadzenia i wypychacze'")),
            ev(31, 8, ", timea, p_status, p_podmiot, id_m, p_idi, name",
               QStringLiteral(", '2026-03-17 00:00:00', 0, 0, 0, 0, 'Badanie UDT zbiornika ciśnieniowego'")),
            QStringLiteral("insert into ev_dp (id_ev, nazwa, id_w, uwagi, status) values "
                           "(30, 'Zmierzyć luz prowadzeń kolumnowych', 61, 'wynik wpisać do karty', 1)"),
            QStringLiteral("insert into czesci_r (id, typ, id_c, id_m, id_ev, ile, cena, data) values "
                           "(90, 1, 1, 1, 20, 2.75, 3395.04, '2026-03-03 23:59:59')"),
            QStringLiteral("insert into czesci_r (id, typ, id_c, id_m, id_ev, ile, cena, data) values "
                           "(91, 2, 1, 1, 30, 0.5, 617.28, '2026-03-12 10:00:00')"),
            QStringLiteral("alter sequence GEN_EV_ID restart with 100"),
        }};
    }
    // Runs before the registers open, so each printout's footer source returns the long Polish
    // footer line. TearDown undoes all three settings.
    void BeforeWindowRegister() override
    {
        td_set.stopka1 = QStringLiteral("Zakład Narzędziowy Łódź – wydruk kontrolowany");
        td_set.zpath = QDir::tempPath() + u'/';
        FR_Tool()->FooterSource = [] { return td_set.stopka1; };
    }
    void TearDown() override
    {
        // Reset first, so no later test's printouts pick up this footer lambda.
        FR_Tool()->FooterSource = {};
        td_set.stopka1.clear();
        td_set.zpath.clear();
        RegisterTest::TearDown();
    }

    // The register R opened by opener; its list printed, then more work.
    template <class R>
    static void list(const char* name, const std::function<void()>& opener,
                     const std::function<void(R&)>& more = {})
    {
        // Opens register R by running opener. Inside it pins the clock, prints the list through
        // the answered preview "<name> Lista", then hands the register to more for further
        // printouts.
        openRegisterModal<R>(name, opener, [&](R& r) {
            // Checked at compile time: registers without a clock member skip the assignment.
            if constexpr (requires { r.clock; })
                r.clock = [] { return kNow; };
            r.XiButton_FDClick();
            // The answer is queued before the print click, because the preview opens as a modal
            // window that would otherwise block.
            answerNextModal(found->preview(QString::fromUtf8(name) + QStringLiteral(" Lista")));
            r.XiButton_printClick();
            if (more)
                more(r);
        });
    }
    // Fetches all rows of the slot-1 dataset so locate can reach any id, moves to that id and
    // fills the immediate tabs. It returns whether the id was found; the tabs are filled either
    // way.
    static bool go(TRegisterForm& r, int id)
    {
        r.DSA->A[1].DS->fetchAll();
        const bool ok = r.DSA->A[1].DS->locate(QStringLiteral("id"), id);
        r.FillImmediateTabs();
        return ok;
    }
    // For printouts built as report objects rather than shown in a preview window. A null report
    // becomes a "(no report)" finding instead of a crash.
    static void prepared(const QString& name, report::Report* r)
    {
        if (!r) {
            found->lines << name + QStringLiteral(" / (no report)");
            return;
        }
        found->add(name, r->prepare());
    }
};

TEST_F(Printouts, EveryTextOfEveryPrintoutShowsWhole)
{
    Findings f;
    found = &f;

    // After the list, mould 1 is selected and three buttons each open a preview, answered under
    // its own name.
    list<TFORMY>("Formy", [] { TD_FO->BazaForm(1); }, [](TFORMY& r) {
        ASSERT_TRUE(go(r, 1));
        for (auto [button, name] : {std::pair{r.XiButton4, "Formy E. Księgowa"}, {r.XiButton25, "Formy Ewidencja"},
                                    {r.XiButton19, "Formy Parametry"}}) {
            answerNextModal(found->preview(QString::fromUtf8(name)));
            button->click();
        }
    });
    list<TMASZYNY>("Maszyny", [] { TD_FO->BazaMAszyn(1); }, [](TMASZYNY& r) {
        ASSERT_TRUE(go(r, 1));
        answerNextModal(found->preview(QStringLiteral("Maszyny Parametry")));
        r.XiButton_pm->click();
    });
    list<TNORMALIA>("Normalia", [] { TD_FO->BazaNormaliow(); });
    list<TFIRMY>("Firmy", [] { TD_FO->FFirma(); });
    list<TDOKUMENTY>("Dokumenty", [] { TD_FO->ViewDokumenty(); });
    list<TZASOBY>("Zasoby", [] { TD_FO->ZasobyView(); });
    list<TCZESCI>("Części", [] { TD_FO->MCzesci(); }, [](TCZESCI& r) {
        // Labels are numbered by their action's position in the popup menu, starting at 1, which
        // matches the names in kExceptions.
        int k = 0;
        for (QAction* a : r.PopupMenu_labels->actions()) {
            answerNextModal(found->preview(QStringLiteral("Części Etykiety %1").arg(++k)));
            a->trigger();
        }
        for (const char* b : {"XiButton_demand", "XiButton_inventory"}) {
            auto* button = r.template findChild<TXiButton*>(QLatin1String(b));
            // A missing button fails here, naming the object name that was looked up.
            ASSERT_TRUE(button) << b;
            answerNextModal(found->preview(QStringLiteral("Części ") + QLatin1String(b)));
            button->click();
        }
    });
    list<THISTORIA>("Historia", [] { TD_FO->HistoriaView(0); }, [](THISTORIA& r) {
        // Event 20 is the failure with every time filled in, so the position sheet shows full
        // date-times and fractions.
        ASSERT_TRUE(go(r, 20));
        prepared(QStringLiteral("Historia Pozycja"), r.PositionSheet().get());
        historia_reports::DetailSource source;
        prepared(QStringLiteral("Historia Szczegółowy"), r.DetailedList(source).get());
    });
    list<THARMONOGRAM>("Harmonogram", [] { TD_FO->HarmonogramView(0); }, [](THARMONOGRAM& r) {
        // Event 30 is the order with its checklist row and its part usage.
        ASSERT_TRUE(go(r, 30));
        prepared(QStringLiteral("Harmonogram ZLECENIE"), r.OrderSheet().get());
        prepared(QStringLiteral("Harmonogram Podsumowanie"), r.Summary().get());
    });

    // The urgent list of the days ahead and the parts issue report.
    {
        td_set.alarm_dni = 10;
        TZPILNE w(nullptr);
        w.clock = [] { return kNow; };
        // The answer reads the dialog's prepared preview and then rejects the dialog, which ends
        // the exec below.
        answerNextModal(inItsOwnLoop([&w](QWidget*) {
            found->add(QStringLiteral("Pilne"), w.frxPreview1->prepared());
            w.reject();
        }));
        w.exec();
    }
    // The issue report's preview is read straight from the opened window, with no modal answer.
    openRegisterModal<TSTAT_B1>("Rozchód", [] { TD_FO->raport_rc(); }, [](TSTAT_B1& w) {
        found->add(QStringLiteral("Rozchód części"), w.frxPreview1->prepared());
    });

    // Every statistics page for mould 1 over March 2026.
    openRegisterModal<TSTATYSTYKI_HOST>("Statystyki", [] { TD_FO->Statystyki(); }, [](TSTATYSTYKI_HOST& h) {
        // SetKryteria runs first, then its criteria are overwritten: mould 1 from March 1 00:00 to
        // March 31 23:59:59. time_as_sec is 31 × 86400 = 2 678 400 seconds.
        h.SetKryteria();
        stat_kryteria.target = 0;
        stat_kryteria.target_as_str = QStringLiteral("Formy:");
        stat_kryteria.select_id = 1;
        stat_kryteria.select_as_str = kLongMould + QStringLiteral(" [PRZ-2026/ŁÓDŹ-17]");
        stat_kryteria.time_start = at(2026, 3, 1);
        stat_kryteria.time_stop = at(2026, 3, 31, 23, 59, 59);
        stat_kryteria.time_as_sec = 31 * 86400;
        for (int i = 0; i < h.PC1->count(); ++i) {
            QWidget* tab = h.PC1->widget(i);
            // A tab is either a page itself or a widget holding one.
            auto* page = dynamic_cast<StatisticsPage*>(tab);
            if (!page && tab)
                page = tab->findChild<StatisticsPage*>();
            ASSERT_TRUE(page) << i;
            // Every stat_odswiez flag is set again before each page's CommandGetSet(1, 0), whose
            // preview is read next.
            stat_odswiez.fill(true);
            page->CommandGetSet(1, 0);
            found->add(QStringLiteral("Statystyki ") + h.PC1->tabText(i), page->frxPreview1->prepared());
        }
    });

    // Cleared before the expectations, so no pointer to the local f outlives the test.
    found = nullptr;
    // On failure, prints the printouts that were seen, one per line.
    EXPECT_GE(f.seen.size(), 25) << f.seen.join(u'\n').toStdString();
    EXPECT_TRUE(f.lines.isEmpty()) << f.lines.size() << " cut texts:\n" << f.lines.join(u'\n').toStdString();
}

} // namespace
