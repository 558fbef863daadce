/*
 * A dialog that edits one row's technical parameters, driven by a table of entries giving caption,
 * column, type and dictionary number. Two subclasses bind it either to table formy or to maszyny,
 * each with its own table. BuildForm reads the row by id inside a transaction and fills a grid
 * with one editor per entry, keeping both the stored value and the value first shown; exec refuses
 * to open when loading failed. OK collects only the entries whose shown value changed and passes
 * them, with their stored values, to rowguard, which either writes them or refuses and names the
 * collided columns. Tag becomes 10 after a save and 0 on cancel or a failed load.
 */
#include "app/moulds/parametry_edit.h"

#include "framework/core/ln_dialog.h"
#include "framework/core/ln_dictionary.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/okcancelrow.h"
#include "framework/dataui/vgridparams.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/rowguard.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/richtext/richtext.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <array>

namespace {

using R = TParamRow;

// Passed as a bound to every integer and float editor, with 0 as the other bound.
constexpr int kNumberMax = 999999;
// The maximum edit length of every text cell.
constexpr int kTextLength = 200;

// Heading entries have no column and only open a titled block. The last field is a dictionary
// number: 0 means free text, and any number above 0 gives the row an SL button that picks a phrase
// from that dictionary.
constexpr std::array kMouldRows{
    R{"Krotność formy", "gniazd", R::Integer, 0},
    R{"Trwałość formy", "trawlosc", R::Integer, 0},
    R{"Masa całkowita (kg)", "masa", R::Float, 0},
    R{"Masa części stałej (kg)", "masacnr", R::Float, 0},
    R{"Masa części ruchomej (kg)", "masacr", R::Float, 0},
    R{"Wymiar X (mm)", "wymiarx", R::Integer, 0},
    R{"Wymiar Y (mm)", "wymiary", R::Integer, 0},
    R{"Wymiar Z (mm)", "wymiarz", R::Integer, 0},
    R{"Wysokość płyt mocujących (mm)", "plytaw", R::Integer, 0},
    R{"Maksymalny skok otwarcia (mm)", "skok", R::Integer, 0},
    R{"Minimalny skok otwarcia (mm)", "skokmin", R::Integer, 0},
    R{"Średnica pierścieni centrujących (mm)", "pcfi", R::Integer, 0},
    R{"Sposób mocowania form", "mocowanie", R::Text, 23},
    R{"Podział", "podzial", R::Text, 31},
    R{"Tworzywo", "tworzywo1", R::Text, 32},
    R{"Ilość rodzajów wyprasek", "ilerw", R::Integer, 0},
    R{"Masa wyprasek i wlewek", "masaww", R::Float, 0},
    R{"Osadzenie gniazd", "osadzenie", R::Text, 33},
    R{"Optymalny czas cyklu (sec)", "occ", R::Float, 0},
    R{"Minimalny czas cyklu (sec)", "occmin", R::Float, 0},
    R{"Maksymalny czas cyklu (sec)", "occmax", R::Float, 0},
    R{"Uwagi", "uwagi_f", R::Text, 0},
    R{"Materiały", nullptr, R::Heading, 0},
    R{"Materiał formy", "materialf", R::Text, 21},
    R{"Materiał gniazd", "materialg", R::Text, 21},
    R{"Materiał inny", "materiali", R::Text, 21},
    R{"Sposób obróbki powierzchni", "obrobka", R::Text, 22},
    R{"Uwagi", "uwagi_m", R::Text, 0},
    R{"Wlew", nullptr, R::Heading, 0},
    R{"Rodzaj wlewu", "wlew", R::Text, 24},
    R{"Umiejscowienie wlewu", "wmiejsce", R::Text, 25},
    R{"Doprowadzenie do gniazd", "wdoprowadzenie", R::Text, 0},
    R{"Balansowanie dopływu", "wbalans", R::Text, 0},
    R{"Ilość kanałów GK", "gkile", R::Integer, 0},
    R{"System GK", "gksystem", R::Text, 28},
    R{"Uwagi", "uwagi_w", R::Text, 0},
    R{"Chłodzenie (Termoregulacja)", nullptr, R::Heading, 0},
    R{"Metoda", "chlodzenie", R::Text, 29},
    R{"Sposób podłączenia", "chlodzeniep", R::Text, 30},
    R{"Ilość obiegów", "chlodzenieob", R::Integer, 0},
    R{"Podłączenie obiegów", "chlodzpo", R::Text, 0},
    R{"Umieszczenie końcówek", "chlodzpk", R::Text, 0},
    R{"Temperatura materiału (°C)", "tempm", R::Float, 0},
    R{"Temperatura wody (°C)", "tempw", R::Float, 0},
    R{"Temperatura formy (°C)", "tempf", R::Float, 0},
    R{"Uwagi", "uwagi_ch", R::Text, 0},
    R{"Uwalnianie wypraski", nullptr, R::Heading, 0},
    R{"Uwalnianie", "eject", R::Text, 26},
    R{"Segmenty walniające", "ejects", R::Text, 0},
    R{"Wyrzutniki", "wyrzutnik", R::Text, 27},
    R{"Umiejscowienie wyprasek", "uwypraski", R::Text, 0},
    R{"Wspomaganie", "ejectw", R::Text, 0},
    R{"Dostosowanie do robota", "robot", R::Text, 0},
    R{"Zabezpieczenia", "ejectzb", R::Text, 0},
    R{"Uwagi", "uwagi_u", R::Text, 0},
};

constexpr std::array kMachineRows{
    R{"Wymiar X (m)", "wymiarx", R::Float, 0},
    R{"Wymiar Y (m)", "wymiary", R::Float, 0},
    R{"Wymiar Z (m)", "wymiarz", R::Float, 0},
    R{"Ciśnienie układu hydrauliki (MPa)", "cuh", R::Float, 0},
    R{"Hydraulika - objętość oleju (l)", "oil", R::Integer, 0},
    R{"Masa całkowita (T)", "waga", R::Float, 0},
    R{"Moc zainstalowana (kW)", "power", R::Float, 0},
    R{"Moc pompy (kW)", "powerp", R::Float, 0},
    R{"Moc grzania (kW)", "powerg", R::Float, 0},
    R{"System sterowania", "control", R::Text, 4},
    R{"Jednostka mocująco / zamykająca", nullptr, R::Heading, 0},
    R{"Sposób mocowania", "rjz", R::Text, 5},
    R{"Rodzaj napędu", "rn", R::Text, 6},
    R{"Siła zamknięcia (kN)", "sclose", R::Float, 0},
    R{"Siła otwarcia (kN)", "sopen", R::Float, 0},
    R{"Maksymalna waga formy (kg)", "maxwaga", R::Float, 0},
    R{"Rozstaw między kolumnami w pionie (mm)", "pwy", R::Integer, 0},
    R{"Rozstaw między kolumnami w poziomie (mm)", "pwx", R::Integer, 0},
    R{"Szerokość płyty (mm)", "plytax", R::Integer, 0},
    R{"Wysokość płyty (mm)", "plytay", R::Integer, 0},
    R{"Minimalna wysokość formy (mm)", "zmin", R::Integer, 0},
    R{"Maksymalna wysokość formy (mm)", "zmax", R::Integer, 0},
    R{"Liczba trzzpieni wypychacza", "wptrzpieni", R::Integer, 0},
    R{"Maksymalny skok wypychacza", "wpskok", R::Integer, 0},
    R{"Siła wypychacza (kN)", "wpsila", R::Float, 0},
    R{"Uwagi", "uwagi_jm", R::Text, 0},
    R{"Jednostka wtryskowa (plastyfikująca)", nullptr, R::Heading, 0},
    R{"Rodzaj jednostki", "rjw", R::Text, 7},
    R{"Oznaczenie jednostki", "ojw", R::Text, 8},
    R{"Ślimak - długość (mm)", "sll", R::Integer, 0},
    R{"Ślimak - skok (mm)", "slskok", R::Float, 0},
    R{"Ślimak - średnica (mm)", "slfi", R::Float, 0},
    R{"Ślimak - max prędkość (rpm)", "slspeed", R::Integer, 0},
    R{"Teoretyczne ciśnienie wtrysku (MPa)", "cw", R::Float, 0},
    R{"Maksymalna objętość wtrysku (cm3)", "owtmax", R::Float, 0},
    R{"Maksymalna waga wtrysku (g)", "masaw", R::Float, 0},
    R{"Maksymalna wydajność wtrysku (cm3/s)", "wwmax", R::Float, 0},
    R{"Liczba stref grzania", "lsg", R::Integer, 0},
    R{"Uwagi", "uwagi_jw", R::Text, 0},
};

// These pin the table sizes, so adding or removing an entry also means updating the count.
static_assert(kMouldRows.size() == 55);
static_assert(kMachineRows.size() == 39);

QString esc(const QString& s) { return richtext::escape(s); }

QString missingRow(int id)
{
    return QStringLiteral("Nie znaleziono rekordu nr %1.<br>Mogło zostać usunięte przez innego użytkownika.").arg(id);
}

tdb::Query& toolQuery()
{
    // A missing query is thrown as tdb::Error so that inToolTransaction turns it into a message
    // instead of passing on a null query.
    tdb::Query* q = LorkanPlus->CFG->DB.TOOLIBQ;
    if (!q)
        throw tdb::Error(QStringLiteral("Baza danych nie jest podłączona."));
    return *q;
}

// Runs f on the tool query in a fresh transaction; f commits. When f throws,
// the query is closed and the transaction rolled back. The error's text
// (escaped), or an empty text when f ran through.
template <class F>
QString inToolTransaction(F&& f)
{
    try {
        tdb::Query& q = toolQuery();
        tdb::Transaction& t = q.transaction();
        // A transaction left open by earlier use is rolled back first, so start never runs on an
        // active one.
        if (t.isActive())
            t.rollbackQuietly();
        t.start();
        try {
            f(q);
        } catch (...) {
            q.close();
            t.rollbackQuietly();
            throw;
        }
    } catch (const tdb::Error& e) {
        return esc(e.message());
    } catch (const std::exception& e) {
        return esc(QString::fromUtf8(e.what()));
    }
    return {};
}

} // namespace

// rows must outlive the dialog because only the span is kept; the two subclasses pass static
// tables.
TPARAMETRY_EDIT::TPARAMETRY_EDIT(QWidget* parent, const char* table, std::span<const TParamRow> rows)
    : TFormBase(parent), table_(table), rows_(rows)
{
    FormCreate();
}

void TPARAMETRY_EDIT::FormCreate()
{
    auto* outer = new QVBoxLayout(this);
    sg3 = new TVGridParams(this);
    sg3->setObjectName(QStringLiteral("sg3"));
    sg3->setFixedRows(0);
    // Column 0 holds the caption and column 1 the editor. Columns 2–4 hold the type, dictionary
    // and column name, hidden by BuildForm. Column 5 holds the SL button.
    sg3->setColumnCount(6);
    sg3->setColumnWidth(0, 320);
    sg3->setColumnWidth(1, 260);
    sg3->setColumnWidth(5, 30);
    sg3->horizontalHeader()->setStretchLastSection(false);
    outer->addWidget(sg3, 1);

    const TOkCancelRow okRow = OkCancelRow(this);
    XiButton1 = okRow.ok;
    XiButton2 = okRow.cancel;
    XiButton3 = new TXiButton(this);
    XiButton3->setObjectName(QStringLiteral("XiButton3"));
    XiButton3->setText(QStringLiteral("↕"));
    XiButton3->setFixedSize(30, 30);
    // The ↕ button is inserted before OK and Cancel at the start of the row.
    okRow.row->insertWidget(0, XiButton3);
    outer->addLayout(okRow.row);
    connect(XiButton1, &QAbstractButton::clicked, this, &TPARAMETRY_EDIT::XiButton1Click);
    connect(XiButton2, &QAbstractButton::clicked, this, &TPARAMETRY_EDIT::XiButton2Click);
    connect(XiButton3, &QAbstractButton::clicked, this, &TPARAMETRY_EDIT::XiButton3Click);
    resize(680, 700);
}

void TPARAMETRY_EDIT::showEvent(QShowEvent* e)
{
    TFormBase::showEvent(e);
    FormActivate();
}

void TPARAMETRY_EDIT::FormActivate()
{
    // Only the first show sets the flag; this method does nothing else.
    if (Nofirst)
        return;
    Nofirst = true;
}

void TPARAMETRY_EDIT::BuildForm()
{
    // Cleared first, so that any path that does not finish filling the grid leaves the dialog
    // marked as not loaded.
    loaded_ = false;
    // The id comes from the base form and names the row of table_ to edit.
    const int id = rowId();
    QString failure;
    const QString error = inToolTransaction([&](tdb::Query& q) {
        q.setSql(QStringLiteral("select *  from %1 where id = :id ").arg(QLatin1String(table_)));
        q.setParam(0, id);
        q.exec();
        // A missing row only records the message; the query is still closed and the transaction
        // committed below.
        if (q.eof()) {
            failure = missingRow(id);
        } else {
            sg3->GP_ClearGrid();
            sg3->setRowCount(int(rows_.size()));
            // Both vectors are sized to every entry, headings included, so their indexes match
            // grid rows; heading slots stay invalid variants.
            read_ = QVector<QVariant>(int(rows_.size()));
            shown_ = QVector<QVariant>(int(rows_.size()));
            for (int r = 0; r < int(rows_.size()); ++r) {
                const TParamRow& row = rows_[size_t(r)];
                const QString caption = QString::fromUtf8(row.caption);
                if (row.type == TParamRow::Heading) {
                    sg3->GP_BlokName(r, caption, 1);
                    continue;
                }
                const QString column = QString::fromLatin1(row.column);
                const tdb::Field f = q.field(column);
                sg3->GP_CName(0, r, caption, false);
                // The hidden columns keep type, dictionary and column as text; saving reads them
                // from rows_ instead.
                sg3->setText(2, r, QString::number(int(row.type)));
                sg3->setText(3, r, QString::number(row.dict));
                sg3->setText(4, r, column);
                switch (row.type) {
                case TParamRow::Integer:
                    sg3->GP_AddSpin(1, r, f.asInt(), kNumberMax, 0);
                    break;
                case TParamRow::Float:
                    sg3->GP_AddFloat(1, r, f.asDouble(), kNumberMax, 0, 2);
                    break;
                // Covers Text, because headings were skipped above.
                default:
                    sg3->setText(1, r, f.asString());
                    sg3->GP_TxtEdit(1, r, 0);
                    sg3->GP_Set.cell(1, r).MaxEditLenghts = kTextLength;
                    if (row.dict > 0) {
                        auto* holder = new QWidget;
                        auto* sl = new QPushButton(QStringLiteral("SL"), holder);
                        sl->setObjectName(QStringLiteral("SL"));
                        sl->setFixedSize(28, 10);
                        // The lambda captures the row index, so each button picks for its own row.
                        connect(sl, &QPushButton::clicked, this, [this, r] { sg3ButtonClick(r); });
                        sg3->setIndexWidget(sg3->model()->index(r, 5), holder);
                    }
                    break;
                }
                // read_ keeps the stored value, which is later sent to rowguard. shown_ keeps what
                // the editor reports right after filling, which can differ in form from the stored
                // value, so change detection compares the grid against shown_.
                read_[r] = f.asVariant();
                shown_[r] = sg3->GP_Value(1, r);
            }
            for (int c = 2; c <= 4; ++c)
                sg3->setColumnHidden(c, true);
            sg3->GP_SetHeight();
            loaded_ = true;
        }
        q.close();
        q.transaction().commit();
    });
    // An exception's text replaces the missing-row message.
    if (!error.isEmpty())
        failure = error;
    // On failure the grid is emptied and the message shown, and exec then refuses to open.
    if (!loaded_) {
        sg3->GP_ClearGrid();
        sg3->setRowCount(0);
        LorkanPlus->D->OK_Stop(failure);
    }
}

// A failed load returns Rejected without showing the dialog, and sets Tag to 0 so callers see no
// save.
int TPARAMETRY_EDIT::exec()
{
    if (!loaded_) {
        Tag = 0;
        return QDialog::Rejected;
    }
    return TFormBase::exec();
}

void TPARAMETRY_EDIT::sg3ButtonClick(int row)
{
    // Headings, rows out of range and rows without a dictionary ignore the click.
    if (row < 0 || row >= int(rows_.size()) || rows_[size_t(row)].dict <= 0)
        return;
    TLN_DICTIONARY& dic = *LorkanPlus->DIC;
    const QString phrase = dic.GetFraza(rows_[size_t(row)].dict);
    // A cancelled pick keeps the text.
    if (dic.Return_id == 0)
        return;
    sg3->setText(1, row, phrase);
    sg3->setCurrentCell(row, 1);
}

void TPARAMETRY_EDIT::XiButton1Click()
{
    // Columns and types come from the row table, never from the grid's text.
    std::vector<rowguard::Change> changes;
    for (int r = 0; r < int(rows_.size()) && r < shown_.size(); ++r) {
        const TParamRow& row = rows_[size_t(r)];
        if (row.type == TParamRow::Heading)
            continue;
        const QVariant v = sg3->GP_Value(1, r);
        // Untouched rows are skipped, so a save writes only the columns the user edited.
        if (rowguard::sameValue(v, shown_[r]))
            continue;
        // The value is converted by the entry's declared type. For example, an Integer row stores
        // v.toInt() whatever text the cell holds.
        const QVariant value = row.type == TParamRow::Integer ? QVariant(v.toInt())
            : row.type == TParamRow::Float                    ? QVariant(v.toDouble())
                                                              : QVariant(v.toString());
        // Each change carries the column, the value read at load and the new value, so rowguard
        // can compare against what was loaded.
        changes.push_back({QString::fromLatin1(row.column), read_[r], value});
    }
    QString failure;
    const QString error = inToolTransaction([&](tdb::Query& q) {
        const rowguard::Result result = rowguard::writeChanged(q, QLatin1String(table_), rowId(), changes);
        if (result.outcome == rowguard::Outcome::Written) {
            q.transaction().commit();
            return;
        }
        // Any outcome other than Written rolls back. Collided columns are mapped back to their
        // captions; each column appears in only one entry of either table.
        q.transaction().rollbackQuietly();
        QStringList captions;
        for (const QString& column : result.collided)
            for (const TParamRow& row : rows_)
                if (row.column && column == QLatin1String(row.column))
                    captions << QString::fromUtf8(row.caption);
        failure = rowguard::refusalText(result.outcome, captions);
    });
    if (!error.isEmpty())
        failure = error;
    // On failure the dialog stays open with the user's edits, so the save can be tried again.
    if (!failure.isEmpty()) {
        LorkanPlus->D->OK_Stop(QStringLiteral("Nie udało się zapisać parametrów<br>") + failure);
        return;
    }
    // Tag 10 is the saved signal; the cancel path and the failed-load path leave 0.
    Tag = 10;
    accept();
}

void TPARAMETRY_EDIT::XiButton2Click()
{
    Tag = 0;
    reject();
}

void TPARAMETRY_EDIT::XiButton3Click()
{
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    // The available geometry already leaves out the task bar.
    const QRect area = s->availableGeometry();
    // Keeps x and width and fills the available height less a margin. With the area's top at 0 and
    // a height of 1040, the dialog moves to y 1 with height 1030.
    setGeometry(geometry().x(), area.top() + 1, width(), area.height() - 10);
}

// Binds the dialog to table formy with the 55 mould entries.
TFORMA_PARAMETRY_EDIT::TFORMA_PARAMETRY_EDIT(QWidget* parent) : TPARAMETRY_EDIT(parent, "formy", Rows()) {}

std::span<const TParamRow> TFORMA_PARAMETRY_EDIT::Rows() { return kMouldRows; }

// Binds the dialog to table maszyny with the 39 machine entries.
TMASZYNA_PARAMETRY_EDIT::TMASZYNA_PARAMETRY_EDIT(QWidget* parent) : TPARAMETRY_EDIT(parent, "maszyny", Rows()) {}

std::span<const TParamRow> TMASZYNA_PARAMETRY_EDIT::Rows() { return kMachineRows; }
