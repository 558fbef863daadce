/*
 * Builds the SQL of the history register and the texts computed from its rows. Select,
 * SummarySelect and DescriptionSelect each append BaseClause and then AddConditions to their own
 * head, so the list, its aggregate and its descriptions cover the same filtered rows.
 * AddConditions adds condition text and binds its parameters on the same TRegisterQuery. The
 * remaining functions turn mode, weight, state and time codes into plain or mini-HTML texts for
 * the list, the filter boxes and the description tab.
 */
#include "app/maintenance/historia_query.h"

#include "app/events/evcodes.h"
#include "framework/util/dtrange.h"
#include "framework/util/mytime.h"
#include "framework/util/vsys.h"
#include "platform/db/daycount.h"
#include "platform/db/dataset.h"

namespace historia {

namespace {

// EV's columns but glabel, txt1 and txt2.
const char* const kEvColumns =
    "H.id, H.mode, H.id_m, H.id_p, H.m, H.state, H.ok, H.id_pw, H.id_po, H.timea, H.timeb, H.timee, H.name, "
    "H.uwagiw, H.kategoria, H.a_typ, H.a_kod, H.a_waga, H.e_typ, H.godzinp, H.downtime, H.kosztc, H.koszt, H.bw, "
    "H.fz, H.fz_id, H.fz_name, H.acount, H.barcode, H.compname, H.username, H.gorder, H.ex, H.ex_name, H.ex_idp, "
    "H.ex_pp, H.fp, H.fp_idp, H.fp_time, H.fp_name, H.pp, H.p_status, H.p_podmiot, H.p_idi, H.p_idw, H.p_prior, "
    "H.p_cm, H.p_count, H.p_wz, H.pdowntime, H.id_t, H.id_op, H.dz, H.mc, H.rok";

// Any index outside 0..count-1 gives an empty string, so a weight of 4 or -1 prints nothing.
QString pick(const char* const* texts, int count, int index)
{
    return index >= 0 && index < count ? QString::fromUtf8(texts[index]) : QString();
}

// Only failures and exploitation events carry a finished state, a confirmation and three times,
// and sOk, sPtw and TimesText rely on this test for that.
bool eventMode(int mode) { return mode == ev::mode::Awaria || mode == ev::mode::Eksploatacja; }

} // namespace

// The first line ends in a comma and the second carries on with the dictionary phrases and EV's
// columns up to "from ev H". The left joins keep EV rows that have no mould, user or dictionary
// entry, with those joined columns left null.
QStringList SelectLines()
{
    return {
        QStringLiteral("select F.id as forma_id, F.nazwa ||' [ '||  F.kod1 ||' ]'as forma , trim(u1.nazwisko ||' '|| coalesce(u1.imie, ''))"
                       " as po, u1.id as po_id , trim(u2.nazwisko ||' '|| coalesce(u2.imie, '')) as pw, trim(u3.nazwisko ||' '|| coalesce(u3.imie, ''))"
                       " as fpo, u2.id as pw_id,"),
        QStringLiteral("SK.fraza as kategoria_n,SK.id as kategoria_id, TA.fraza as Tawarii,TA.id as Tawarii_id, "
                       "TE.fraza as Teksploatacji,   ")
            + QLatin1String(kEvColumns) + QStringLiteral(" from ev H"),
        QStringLiteral(" left join formy F on F.id = H.id_m"),
        QStringLiteral("left join ln_users U1 on u1.id = h.id_po"),
        QStringLiteral("left join ln_users U2 on u2.id = h.id_pw"),
        QStringLiteral("left join ln_users U3 on u3.id = h.fp_idp"),
        QStringLiteral("left join ln_dict SK on SK.id = h.kategoria"),
        QStringLiteral("left join ln_dict TA on TA.id = h.a_typ"),
        QStringLiteral("left join ln_dict TE on TE.id = h.e_typ"),
    };
}

// Because H.id > 0 always opens the where clause, every added condition can start with "and".
QString BaseClause() { return QStringLiteral("where H.id >0 "); }

void AddConditions(const Filters& f, TRegisterQuery& q)
{
    // Single-record mode returns before any other condition is added, so only the find id decides
    // the row.
    if (f.oneRecord) {
        q.add(QStringLiteral("and H.id=:fid"));
        q.bind(QStringLiteral("fid"), f.findId);
        return;
    }
    // Finished formal activities are always listed.
    q.add(QStringLiteral("and( H.mode =100"));
    // Each "or" line extends the group opened by "and( H.mode =100" and closed at ")". If every
    // flag is off, only mode 100 and mode 8 with p_status 2 still match.
    if (f.awarie)
        q.add(QStringLiteral("or H.mode = 0"));
    if (f.eksploatacja)
        q.add(QStringLiteral("or H.mode = 1"));
    if (f.ostrzezenia)
        q.add(QStringLiteral("or H.mode = 2"));
    if (f.przeglady)
        q.add(QStringLiteral("or ( H.mode = 7 and p_status=2) "));
    q.add(QStringLiteral("or ( H.mode = 8 and p_status=2) "));
    q.add(QStringLiteral(")"));
    if (f.niezakonczone)
        q.add(QStringLiteral("and H.OK = 0"));
    if (f.fz)
        q.add(QStringLiteral("and H.FZ = 1"));
    if (f.bw)
        q.add(QStringLiteral("and H.BW = 1"));
    if (f.mark)
        q.add(QStringLiteral("and H.M=1"));
    // Both ends are bound as date-times. The end comes from dtrange::day2 applied to dayStop, not
    // from dayStop itself.
    if (f.range) {
        q.add(QStringLiteral("and H.timea>= :day  and H.timea <= :day2 "));
        q.bind(QStringLiteral("day"), tdb::dateTimeFromDays(f.day));
        q.bind(QStringLiteral("day2"), tdb::dateTimeFromDays(dtrange::day2(f.dayStop)));
    }
    // An id of 0 adds nothing, so 0 means the filter is off. The name must match the placeholder
    // written in line.
    const auto idFilter = [&q](int id, const char* line, const char* name) {
        if (id == 0)
            return;
        q.add(QString::fromLatin1(line));
        q.bind(QLatin1String(name), id);
    };
    idFilter(f.indeks, "and H.id_m  in ( select idF from formy_l LI  where LI.ids + 0 = :ids) ", "ids");
    idFilter(f.forma, "and H.id_m= :idm", "idm");
    idFilter(f.kategoria, "and H.kategoria =:idka ", "idka");
    idFilter(f.przyczyna, "and H.a_typ =:idta ", "idta");
    // The list index is shifted past "Wszystkie", so index 1, "Instalacja formy", binds e_typ 0.
    if (f.typEksploatacji > 0) {
        q.add(QStringLiteral("and H.e_typ =:idte "));
        q.bind(QStringLiteral("idte"), f.typEksploatacji - 1);
    }
    idFilter(f.pracownik, "and h.id_po =:pod ", "pod");
    // Both sides are uppercased before "containing", so the name matches as a substring regardless
    // of case.
    if (!f.nazwa.isEmpty()) {
        q.add(QStringLiteral("and upper(H.name) containing upper(:fnazwa)"));
        q.bind(QStringLiteral("fnazwa"), f.nazwa);
    }
    if (!f.opis.isEmpty()) {
        // txt1 is not among the selected columns, but the where clause can still filter on it.
        q.add(QStringLiteral("and upper(H.txt1) containing upper(:fopis)"));
        q.bind(QStringLiteral("fopis"), f.opis);
    }
    // As with the type, index 0 is "każda waga", so index 2 binds a_waga 1.
    if (f.waga > 0) {
        q.add(QStringLiteral("and H.a_waga = :waga"));
        q.bind(QStringLiteral("waga"), f.waga - 1);
    }
}

TRegisterQuery Select(const Filters& f)
{
    TRegisterQuery q;
    q.lines = SelectLines();
    q.add(BaseClause());
    AddConditions(f, q);
    return q;
}

TRegisterQuery SummarySelect(const Filters& f)
{
    // The list's left joins meet one row each or none, so the list's rows
    // are EV's rows under the same conditions.
    TRegisterQuery q;
    // The columns follow the order of Summary's fields: the row count, failures, finished
    // failures, failures of weight 0 to 3, exploitation events and finished exploitation events.
    q.add(QStringLiteral(
        "select count(*), "
        "sum(iif(H.mode = 0, 1, 0)), sum(iif(H.mode = 0 and H.ok <> 0, 1, 0)), "
        "sum(iif(H.mode = 0 and H.a_waga = 0, 1, 0)), sum(iif(H.mode = 0 and H.a_waga = 1, 1, 0)), "
        "sum(iif(H.mode = 0 and H.a_waga = 2, 1, 0)), sum(iif(H.mode = 0 and H.a_waga = 3, 1, 0)), "
        "sum(iif(H.mode = 1, 1, 0)), sum(iif(H.mode = 1 and H.ok <> 0, 1, 0)) from ev H"));
    q.add(BaseClause());
    AddConditions(f, q);
    return q;
}

// txt1 is read here by id because Select leaves it out.
TRegisterQuery DescriptionSelect(const Filters& f)
{
    TRegisterQuery q;
    q.add(QStringLiteral("select H.id, H.txt1 from ev H"));
    q.add(BaseClause());
    AddConditions(f, q);
    return q;
}

// Modes above ev::mode::CzynnoscFP, and negative modes, give an empty text instead of a name.
QString sMode(int mode) { return mode >= 0 && mode <= ev::mode::CzynnoscFP ? ev::modeName(mode) : QString(); }

// The mode is ignored, so every mode gets a weight name.
QString sWaga(int, int a_waga) { return ev::wagaName(a_waga); }

QString sWagaHtml(int mode, int a_waga)
{
    static const char* const texts[] = {"Niska", "Średnia", "<b>POWAŻNA</b>",
                                        "<b><font color=\"clRed\">KRYTYCZNA</font></b>"};
    // Weight 3 is both bold and coloured, weight 2 only bold, and modes other than failures give
    // an empty text.
    return mode == ev::mode::Awaria ? pick(texts, 4, a_waga) : QString();
}

QString sWagaT(int mode, int a_waga)
{
    static const char* const texts[] = {"Ni", "Śr", "Po", "KR"};
    return mode == ev::mode::Awaria ? pick(texts, 4, a_waga) : QString();
}

// Any non-zero ok counts as finished.
QString sOk(int mode, int ok)
{
    if (!eventMode(mode))
        return QString();
    return ok != 0 ? QStringLiteral("Zakończone") : QStringLiteral("Nie zakończone");
}

QString sPtw(int mode, int fp)
{
    if (!eventMode(mode))
        return QString();
    return fp != 0 ? QStringLiteral("TAK") : QStringLiteral("Nie");
}

QString typEksploatacji(int mode, int e_typ)
{
    if (mode != ev::mode::Eksploatacja)
        return QString();
    // e_typ values outside Instalacja..Inna are shown as Inna rather than left empty.
    return ev::etypName(e_typ >= ev::etyp::Instalacja && e_typ <= ev::etyp::Inna ? e_typ : ev::etyp::Inna);
}

// Entry w+1 is weight w, so the box index minus 1 equals the a_waga that AddConditions binds.
QStringList WeightItems()
{
    QStringList items{QStringLiteral("każda waga")};
    for (int w = 0; w <= 3; ++w)
        items << sWagaHtml(ev::mode::Awaria, w);
    return items;
}

// The entries after "Wszystkie" follow e_typ from 0, matching the shift in AddConditions.
QStringList TypeItems()
{
    return {QStringLiteral("Wszystkie"), QStringLiteral("Instalacja formy"), QStringLiteral("Deinstalacja formy"),
            QStringLiteral("Próby"), QStringLiteral("Pozostałe")};
}

QString TimesText(int mode, double timea, double timeb, double timee)
{
    const Tmytime& t = Vsys->myTime;
    if (eventMode(mode)) {
        const auto span = [&t](double from, double to) {
            if (from == 0 || to == 0)
                return QStringLiteral("<font color=\"clred\">nie podano czasu</font>");
            // A negative count means the end lies before the start, and that prints "Błąd !!"
            // instead of a duration.
            const qint64 s = t.SekundOdDo(from, to);
            if (s < 0)
                return QStringLiteral("<b><font color=\"clRed\">Błąd !!</font></b>");
            return QStringLiteral("<b>") + t.SecTcDGM(s) + QStringLiteral("</b>");
        };
        // A missing start leaves the first two spans open; a missing end the last two.
        return QStringLiteral("Czas od zgłoszenia do rozpoczęcia<ind \"210\">") + span(timea, timeb)
            + QStringLiteral("<br>") + QStringLiteral("Czas od rozpoczęcia do zakończenia<ind \"210\">")
            + span(timeb, timee) + QStringLiteral("<br>")
            + QStringLiteral("Czas od zgłoszenia do zakończenia<ind \"210\">") + span(timea, timee)
            + QStringLiteral("<br>");
    }
    // Warnings show only their report time. Every other mode gives an empty block.
    if (mode == ev::mode::Ostrzezenie)
        return QStringLiteral("Czas zgłoszenia<ind \"150\">") + Tmytime::DateTimeText(timea) + QStringLiteral("<br>");
    return QString();
}

// The unfinished counts are differences: 5 failures with 3 finished print 2.
QString SummaryText(const Summary& s)
{
    QString out = QStringLiteral("<br>")
        + QStringLiteral("<u><font size=\"8\">podsumowanie widocznych rekordów</font></u><br>")
        + QStringLiteral("Awarii <font color=\"clGreen\" ><b>") + QString::number(s.awarii)
        + QStringLiteral("</b></font> w tym niezakończonych <b><font  color=\"clRed\" >")
        + QString::number(s.awarii - s.awarii_ok) + QStringLiteral("</font></b><br>");
    // The per-weight line appears only when there is at least one failure.
    if (s.awarii > 0)
        out += QStringLiteral(" wg wagi   niska:<b>") + QString::number(s.w1) + QStringLiteral("</b>  średnia:<b>")
            + QString::number(s.w2) + QStringLiteral("</b>  POWAŻNA:<b>") + QString::number(s.w3)
            + QStringLiteral("</b>  KRYTYCZNA:<b>") + QString::number(s.w4) + QStringLiteral("</b><br>");
    out += QStringLiteral("Eksploatacji <font color=\"clBlue\" ><b>") + QString::number(s.eksploatacji)
        + QStringLiteral("</b></font> w tym niezakończonych <b><font  color=\"clRed\" >")
        + QString::number(s.eksploatacji - s.eksploatacji_ok) + QStringLiteral("</font></b><br>");
    return out;
}

QString WorkText(double hours, double downtime, std::optional<double> waiting, double cost)
{
    // Every amount uses the same pattern, two decimals with thousands grouping.
    const auto amount = [](double v) { return tdb::formatFloat(v, QStringLiteral("#,##0.00")); };
    QString text = QStringLiteral("Szacowany czas pracy<ind=\"180\">") + amount(hours) + QStringLiteral("h<br>")
        + QStringLiteral("Szacowany czas postoju <ind=\"180\">") + amount(downtime) + QStringLiteral("h<br>");
    // The waiting line is printed only when a value is given, so a zero value still prints.
    if (waiting)
        text += QStringLiteral("Szacowany czas oczekiwania <ind=\"180\">") + amount(*waiting) + QStringLiteral("h<br>");
    return text + QStringLiteral("Szacowany koszt (bez części)<ind=\"180\">") + amount(cost) + QStringLiteral("<br>");
}

} // namespace historia
