/*
 * Runs the two-level dictionary picker on the host's database attachment. Build must run first: it
 * takes the attachment, creates both datasets, binds them to the grids and opens the left list.
 * After that the left dataset's afterScroll reloads the right list through GetData2, so moving in
 * the left grid always refreshes the right one. Each edit-bar action opens TLN_DIC_F1_EDIT, writes
 * through the dic_* calls, reports the result, reloads the affected list and moves back onto the
 * row. ok copies the chosen id and texts, and the export hands them to the caller only when the
 * form was confirmed.
 */
#include "dialogs_library/ln_dic_c1.h"

#include "dialogs_library/dic_data.h"
#include "dialogs_library/dic_kit.h"
#include "dialogs_library/dll_messages.h"
#include "dialogs_library/ln_dic_f1_edit.h"
#include "dialogs_library/msg_kit.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/dataui/xibutton.h"
#include "lrv_api/lrv_exports.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/richtext/richtext.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <functional>
#include <stdexcept>

namespace {

// Field names read from both datasets and used as the grids' column names.
const QString kId = QStringLiteral("ID");
const QString kKod = QStringLiteral("KOD");
const QString kFraza = QStringLiteral("FRAZA");
// Width of the left code column, which is also taken off the left phrase column.
constexpr int kKodWidth = 70;

// An add / edit / delete bar; the buttons are named name + "_dodaj" and so on.
QWidget* editBar(QWidget* parent, const char* name, std::function<void()> add, std::function<void()> edit,
                 std::function<void()> remove)
{
    auto* bar = new QWidget(parent);
    bar->setObjectName(QString::fromLatin1(name));
    auto* lay = new QHBoxLayout(bar);
    lay->setContentsMargins(0, 0, 0, 0);
    // Each entry pairs a caption, an object-name suffix and an action; with name "Panel_edit1" the
    // buttons are named "Panel_edit1_dodaj", "Panel_edit1_edytuj" and "Panel_edit1_usun".
    const struct {
        const char* caption;
        const char* suffix;
        std::function<void()> action;
    } buttons[] = {{"Dodaj", "_dodaj", std::move(add)}, {"Edytuj", "_edytuj", std::move(edit)}, {"Usuń", "_usun", std::move(remove)}};
    for (const auto& b : buttons) {
        TXiButton* x = msg_Button(QString::fromUtf8(b.caption), bar);
        x->setObjectName(QString::fromLatin1(name) + QString::fromLatin1(b.suffix));
        x->setFixedSize(75, 25);
        // The bar is the connection's context, so the actions stop being called once the bar is
        // destroyed.
        QObject::connect(x, &QAbstractButton::clicked, bar, b.action);
        lay->addWidget(x);
    }
    lay->addStretch();
    return bar;
}

QString textOf(const tdb::DataSet& ds, const char* field)
{
    const int col = ds.fieldIndex(QString::fromLatin1(field));
    // Gives an empty string when the field is missing or there is no current row.
    return col >= 0 && ds.currentRow() >= 0 ? ds.field(ds.currentRow(), col).asString() : QString();
}

int idOf(const tdb::DataSet& ds)
{
    const int col = ds.fieldIndex(kId);
    // Gives 0 when there is no ID column or no current row; every caller treats 0 as "no row".
    return col >= 0 && ds.currentRow() >= 0 ? ds.field(ds.currentRow(), col).asInt() : 0;
}

} // namespace

TLN_DIC_C1::TLN_DIC_C1()
{
    setObjectName(QStringLiteral("TLN_DIC_C1"));

    // The filter boxes come from dic_FilterBar; the textChanged connections below need them set.
    Panel_filtr = dic_FilterBar(this, Edit_kod, Edit_fraza, kKodWidth);

    XDBGrid1 = dic_Grid(this, "XDBGrid1");
    XDBGrid2 = dic_Grid(this, "XDBGrid2");
    Panel_edit1 = editBar(this, "Panel_edit1", [this] { add1(); }, [this] { edit1(); }, [this] { remove1(); });
    Panel_edit2 = editBar(this, "Panel_edit2", [this] { add2(); }, [this] { edit2(); }, [this] { remove2(); });

    XiButton_arrow = dic_ArrowButton(this);
    XiButton_ok = msg_Button(QStringLiteral("OK"), this);
    XiButton_anuluj = msg_Button(QStringLiteral("Anuluj"), this);

    auto* left = new QVBoxLayout;
    left->addWidget(Panel_filtr);
    left->addWidget(XDBGrid1, 1);
    left->addWidget(Panel_edit1);
    auto* right = new QVBoxLayout;
    right->addWidget(XDBGrid2, 1);
    right->addWidget(Panel_edit2);
    auto* lists = new QHBoxLayout;
    lists->addLayout(left, 1);
    lists->addLayout(right, 1);
    QHBoxLayout* bottom = dic_ButtonRow({}, {XiButton_arrow, XiButton_ok, XiButton_anuluj});
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->setSpacing(4);
    lay->addLayout(lists, 1);
    lay->addLayout(bottom);

    // Each change in either filter box reopens the left list.
    connect(Edit_kod, &QLineEdit::textChanged, this, [this] { GetData(); });
    connect(Edit_fraza, &QLineEdit::textChanged, this, [this] { GetData(); });
    connect(XiButton_ok, &QAbstractButton::clicked, this, [this] { ok(); });
    connect(XiButton_anuluj, &QAbstractButton::clicked, this, [this] { endWithTag(0); });
    connect(XiButton_arrow, &QAbstractButton::clicked, this, [this] { dic_Stretch(this); });
}

TLN_DIC_C1::~TLN_DIC_C1()
{
    // Both grids are detached before the datasets are destroyed with the members, because the
    // grids themselves are only deleted later, as child widgets, by the base class.
    XDBGrid1->setDataSet(nullptr);
    XDBGrid2->setDataSet(nullptr);
}

void TLN_DIC_C1::Build(Firebird::IAttachment* att, const TDLL_Params& p)
{
    // A null attachment throws before any field is set.
    if (!att)
        throw std::runtime_error("brak połączenia z bazą danych");
    setWindowTitle(dll_PCharToStr(p.s[0]));
    sk = dll_PCharToStr(p.s[1]);
    sx = dll_PCharToStr(p.s[2]);
    sx2 = dll_PCharToStr(p.s[3]);
    nr = int(p.i[0]);
    nr2 = int(p.i[1]);
    find_id = int(p.i[2]);
    // The code filter box is shown only when the caller gives a code caption.
    Edit_kod->setVisible(!sk.isEmpty());
    // b[0] shows both edit bars or neither.
    Panel_edit1->setVisible(p.b[0]);
    Panel_edit2->setVisible(p.b[0]);
    resize(FormWidth, FormHeight);

    db_.adopt(att, 3);
    ds1_ = std::make_unique<tdb::DataSet>(db_);
    ds2_ = std::make_unique<tdb::DataSet>(db_);
    // This is connected before the first open, so the first non-empty left list already fills the
    // right one.
    connect(ds1_.get(), &tdb::DataSet::afterScroll, this, [this] { GetData2(); });
    XDBGrid1->setDataSet(ds1_.get());
    XDBGrid1->setColumns({kKod, kFraza});
    XDBGrid1->Column_As_string(kKod, sk, kKodWidth, 0, 0);
    XDBGrid1->Column_Visible(kKod, !sk.isEmpty());
    // With a code caption, the phrase column is 700 / 2 - 40 - 70 = 240 wide; without one it is
    // 310.
    XDBGrid1->Column_As_string(kFraza, sx.isEmpty() ? kFraza : sx, FormWidth / 2 - 40 - (sk.isEmpty() ? 0 : kKodWidth), 0, 0);
    dic_StyleGrid(XDBGrid1, sx.isEmpty(), true);
    XDBGrid2->setDataSet(ds2_.get());
    XDBGrid2->setColumns({kFraza});
    XDBGrid2->Column_As_string(kFraza, sx2.isEmpty() ? kFraza : sx2, FormWidth / 2 - 40, 0, 0);
    dic_StyleGrid(XDBGrid2, sx2.isEmpty(), true);

    // The form is placed at the cursor after it has been resized.
    dll_FormAtCursor(this);
    GetData();
    // find_id 0 leaves the left list on its first row.
    if (find_id != 0)
        ds1_->locate(kId, find_id);
    Edit_fraza->setFocus();
}

void TLN_DIC_C1::GetData()
{
    // isVisibleTo works before the form is shown, so a hidden code box never adds a code filter.
    const TDicFilter filter{Edit_kod->isVisibleTo(this) ? Edit_kod->text() : QString(), Edit_fraza->text()};
    dic_OpenList(*ds1_, dic_LnDictSql(nr, filter));
    const int rows = ds1_->rowCount();
    // Both filter boxes are coloured from the same row count.
    dic_ColourFilter(Edit_kod, rows);
    dic_ColourFilter(Edit_fraza, rows);
    // An open of a non-empty list scrolls, and the right list follows; an empty one does not.
    if (rows == 0)
        GetData2();
}

void TLN_DIC_C1::GetData2()
{
    const int owner = leftId();
    // With no left row the right list is closed rather than filtered by id 0.
    if (owner == 0) {
        ds2_->close();
        return;
    }
    dic_OpenList(*ds2_, dic_Level2Sql(nr2, owner));
}

int TLN_DIC_C1::leftId() const { return idOf(*ds1_); }
int TLN_DIC_C1::rightId() const { return idOf(*ds2_); }
QString TLN_DIC_C1::leftText(const char* field) const { return textOf(*ds1_, field); }
QString TLN_DIC_C1::rightText(const char* field) const { return textOf(*ds2_, field); }

void TLN_DIC_C1::ok()
{
    // A left row alone does not confirm; a right row is needed.
    if (rightId() == 0)
        return;
    id = rightId();
    // The texts are read from the current rows of both lists before the form closes.
    chosenFraza = leftText("FRAZA");
    chosenKod = leftText("KOD");
    chosenFraza2 = rightText("FRAZA");
    endWithTag(dll_TagConfirmed);
}

void TLN_DIC_C1::add1()
{
    QString kod, fraza, uwagi;
    // The edit dialog starts empty, with the code and phrase captions and no remarks caption.
    if (!TLN_DIC_F1_EDIT::Edit(sk, sx, QString(), kod, fraza, uwagi))
        return;
    // The new entry goes into first-level dictionary nr with empty remarks.
    const TDicWrite w = dic_Insert(db_, TDicMode::LnDict, nr, kod, fraza, QString());
    dic_ReportSave(w);
    GetData();
    // An insert that gives back id 0 leaves the list on its first row.
    if (w.id != 0)
        ds1_->locate(kId, w.id);
    XDBGrid1->setFocus();
}

void TLN_DIC_C1::edit1()
{
    const int rid = leftId();
    if (rid == 0)
        return;
    QString kod = leftText("KOD"), fraza = leftText("FRAZA"), uwagi;
    // The values as read, passed along with the new ones to dic_Update.
    const TDicRow read{kod, fraza, QString()};
    if (!TLN_DIC_F1_EDIT::Edit(sk, sx, QString(), kod, fraza, uwagi))
        return;
    dic_ReportSave(dic_Update(db_, TDicMode::LnDict, rid, read, kod, fraza, QString()));
    GetData();
    // After reopening, the list is moved back onto the edited row.
    ds1_->locate(kId, rid);
    XDBGrid1->setFocus();
}

void TLN_DIC_C1::remove1()
{
    const int rid = leftId();
    if (rid == 0)
        return;
    if (!dll_YesNo(QStringLiteral("Usunąć ") + richtext::escape(leftText("FRAZA"))))
        return;
    bool has = false;
    // The check for children runs first, and dic_ReportDelete returning false on that check stops
    // the delete.
    const TDicWrite check = dic_HasChildren(db_, rid, has);
    if (!dic_ReportDelete(check))
        return;
    // A left row that still has right entries is never deleted.
    if (has) {
        dll_Message(4, QStringLiteral("Nie można usunąć rekordu <br> Do rekordu są przypisane inne rekordy"));
        return;
    }
    // The list is reloaded whether the delete succeeded or not.
    dic_ReportDelete(dic_Delete(db_, TDicMode::LnDict, rid));
    GetData();
    XDBGrid1->setFocus();
}

void TLN_DIC_C1::add2()
{
    const int owner = leftId();
    if (owner == 0)
        return;
    QString kod, fraza, uwagi;
    // Cancelling or leaving the phrase empty adds nothing.
    if (!TLN_DIC_F1_EDIT::Edit(QString(), QString(), QString(), kod, fraza, uwagi) || fraza.isEmpty())
        return;
    // The new entry goes into dictionary nr2 under the current left row.
    const TDicWrite w = dic_InsertLevel2(db_, nr2, owner, fraza);
    dic_ReportSave(w);
    GetData2();
    if (w.id != 0)
        ds2_->locate(kId, w.id);
    XDBGrid2->setFocus();
}

void TLN_DIC_C1::edit2()
{
    const int rid = rightId();
    if (rid == 0)
        return;
    const QString old = rightText("FRAZA");
    QString kod, fraza = old, uwagi;
    if (!TLN_DIC_F1_EDIT::Edit(QString(), QStringLiteral("Fraza"), QString(), kod, fraza, uwagi))
        return;
    // Nothing is written when the phrase is empty or unchanged; the old phrase is passed along
    // with the new one.
    if (!fraza.isEmpty() && fraza != old)
        dic_ReportSave(dic_UpdateFraza(db_, rid, old, fraza));
    GetData2();
    ds2_->locate(kId, rid);
    XDBGrid2->setFocus();
}

void TLN_DIC_C1::remove2()
{
    const int rid = rightId();
    if (rid == 0)
        return;
    // No check for children here, unlike remove1.
    if (!dll_YesNo(QStringLiteral("usunąć ") + richtext::escape(rightText("FRAZA"))))
        return;
    dic_ReportDelete(dic_Delete(db_, TDicMode::LnDict, rid));
    GetData2();
    XDBGrid2->setFocus();
}

LRV_EXPORT void QDLLDICC1(TDLL_PickResult* result, Firebird::IAttachment* db, TDLL_Params p)
{
    // A null result pointer means the dialog is never shown.
    if (!result)
        return;
    // The result is cleared before the form runs, and clear is also handed to dll_GuardVoid.
    const auto clear = [result] { dic_ClearResult(result); };
    dll_GuardVoid("QDLLDICC1", [&] {
        clear();
        dll_RunForm<TLN_DIC_C1>([&](TLN_DIC_C1& f) { f.Build(db, p); },
                                [&](TLN_DIC_C1& f, int tag) {
                                    // Only a confirmed tag fills the result, so Anuluj leaves it
                                    // cleared.
                                    if (dll_Confirmed(tag)) {
                                        result->id = f.id;
                                        result->s0 = dll_StrToPChar(f.chosenFraza);
                                        result->s1 = dll_StrToPChar(f.chosenKod);
                                        result->s2 = dll_StrToPChar(f.chosenFraza2);
                                    }
                                    // The outcome goes back through result; the form's own return
                                    // value is 0.
                                    return 0;
                                });
    }, clear);
}
