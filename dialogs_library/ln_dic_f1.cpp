/*
 * Runs a one-list dictionary picker in one of three modes. In LnDict mode it filters a dictionary
 * by code or phrase; in CallerSql mode it shows the caller's query, filtered only when that query
 * allows it; in Slownik mode it shows the phrase-only older table. Build reads the slots, picks
 * the mode, sizes the form and its columns, and opens the list. GetData then builds the SQL for
 * the mode each time a filter changes. A row is confirmed by OK or by a double click, and add,
 * edit and remove reload the list and move back onto the row. The two exports differ only in the
 * old flag passed to Build.
 */
#include "dialogs_library/ln_dic_f1.h"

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

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

const QString kKod = QStringLiteral("KOD");
const QString kFraza = QStringLiteral("FRAZA");
const QString kUwagi = QStringLiteral("UWAGI");
constexpr int kKodWidth = 70;
// Width of the remarks column, which is also taken off the phrase column.
constexpr int kUwagiWidth = 140;

void checkAttachment(Firebird::IAttachment* att)
{
    // Both exports end up here through Build, so a null attachment throws before any field is set.
    if (!att)
        throw std::runtime_error("brak połączenia z bazą danych");
}

} // namespace

TLN_DIC_F1::TLN_DIC_F1()
{
    setObjectName(QStringLiteral("TLN_DIC_F1"));

    Panel_filtr = dic_FilterBar(this, Edit_kod, Edit_fraza, kKodWidth);

    XDBGrid1 = dic_Grid(this, "XDBGrid1");
    // The filter sits on the viewport because that is where the grid's mouse events arrive.
    XDBGrid1->viewport()->installEventFilter(this);

    Panel_edit = new QWidget(this);
    Panel_edit->setObjectName(QStringLiteral("Panel_edit"));
    XiButton_dodaj = msg_Button(QStringLiteral("Dodaj"), Panel_edit);
    XiButton_edytuj = msg_Button(QStringLiteral("Edytuj"), Panel_edit);
    XiButton_usun = msg_Button(QStringLiteral("Usuń"), Panel_edit);
    auto* bar = new QHBoxLayout(Panel_edit);
    bar->setContentsMargins(0, 0, 0, 0);
    // All three buttons get the same fixed 75 by 25 size.
    for (TXiButton* b : {XiButton_dodaj, XiButton_edytuj, XiButton_usun}) {
        b->setFixedSize(75, 25);
        bar->addWidget(b);
    }
    bar->addStretch();

    Label_id = new QLabel(this);
    Label_id->setObjectName(QStringLiteral("Label_id"));
    Label_s = new QLabel(QStringLiteral("s"), this);
    Label_s->setObjectName(QStringLiteral("Label_s"));
    XiButton_arrow = dic_ArrowButton(this);
    XiButton_ok = msg_Button(QStringLiteral("OK"), this);
    XiButton_anuluj = msg_Button(QStringLiteral("Anuluj"), this);
    // Label_id shows the current row's ID, and Label_s carries the list SQL as its tooltip.
    QHBoxLayout* bottom = dic_ButtonRow({Label_id, Label_s}, {XiButton_arrow, XiButton_ok, XiButton_anuluj});

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->setSpacing(4);
    lay->addWidget(Panel_filtr);
    lay->addWidget(XDBGrid1, 1);
    lay->addWidget(Panel_edit);
    lay->addLayout(bottom);

    // Typing in one box clears the other, so only one filter applies at a time. For example, a key
    // in Edit_kod sets fe1 and clears Edit_fraza; the clear fires filterTyped(Edit_kod, fe2, fe1),
    // which returns at once because fe1 is set. GetData therefore runs once per keystroke.
    connect(Edit_kod, &QLineEdit::textChanged, this, [this] { filterTyped(Edit_fraza, fe1, fe2); });
    connect(Edit_fraza, &QLineEdit::textChanged, this, [this] { filterTyped(Edit_kod, fe2, fe1); });
    connect(XiButton_ok, &QAbstractButton::clicked, this, [this] { ok(); });
    connect(XiButton_anuluj, &QAbstractButton::clicked, this, [this] { endWithTag(0); });
    connect(XiButton_arrow, &QAbstractButton::clicked, this, [this] { dic_Stretch(this); });
    connect(XiButton_dodaj, &QAbstractButton::clicked, this, [this] { add(); });
    connect(XiButton_edytuj, &QAbstractButton::clicked, this, [this] { edit(); });
    connect(XiButton_usun, &QAbstractButton::clicked, this, [this] { remove(); });
}

TLN_DIC_F1::~TLN_DIC_F1()
{
    // The grid is detached before ds_ is destroyed with the members, ahead of the grid itself.
    XDBGrid1->setDataSet(nullptr);
}

void TLN_DIC_F1::Build(Firebird::IAttachment* att, const TDLL_Params& p, bool old)
{
    checkAttachment(att);
    setWindowTitle(dll_PCharToStr(p.s[0]));
    nr = int(p.i[0]);
    sx = dll_PCharToStr(p.s[2]);
    // The old export uses only s[0], s[2] and i[0].
    if (old) {
        mode_ = TDicMode::Slownik;
    } else {
        // The new export takes the mode from i[1] and reads s[1] and s[3] to s[6].
        mode_ = dic_Mode(p.i[1]);
        sk = dll_PCharToStr(p.s[1]);
        su = dll_PCharToStr(p.s[3]);
        sql_ = dll_PCharToStr(p.s[4]);
        filtr_field_kod = dll_PCharToStr(p.s[5]);
        filtr_field_fraza = dll_PCharToStr(p.s[6]);
    }
    // The mode is also kept as an int in mode.
    mode = int(mode_);
    // The older table holds the phrase alone.
    if (mode_ == TDicMode::Slownik) {
        sk.clear();
        su.clear();
    }
    switch (mode_) {
    case TDicMode::LnDict: Panel_filtr->setVisible(true); break;
    case TDicMode::CallerSql:
        // In caller-SQL mode the filter bar is shown only when dic_CallerSqlFilterable accepts the
        // query and the filter fields.
        filterable_ = dic_CallerSqlFilterable(sql_, filtr_field_kod, filtr_field_fraza, !sk.isEmpty());
        Panel_filtr->setVisible(filterable_);
        break;
    case TDicMode::Slownik: Panel_filtr->setVisible(false); break;
    }
    Edit_kod->setVisible(!sk.isEmpty());
    Panel_edit->setVisible(p.b[0]);
    // The edit button is hidden only by the old export when b[1] is set.
    XiButton_edytuj->setVisible(!(old && p.b[1]));

    // A remarks caption picks the wider form.
    const int width = su.isEmpty() ? WidthPlain : WidthWithRemarks;
    resize(width, FormHeight);

    db_.adopt(att, 3);
    ds_ = std::make_unique<tdb::DataSet>(db_);
    connect(ds_.get(), &tdb::DataSet::afterScroll, this, [this] { afterScroll(); });
    XDBGrid1->setDataSet(ds_.get());
    XDBGrid1->setColumns({kKod, kFraza, kUwagi});
    // The columns shown are taken off the form width minus 32: with both code and remarks, the
    // phrase column is width - 242.
    const int frazaWidth = width - 8 - 24 - (sk.isEmpty() ? 0 : kKodWidth) - (su.isEmpty() ? 0 : kUwagiWidth);
    XDBGrid1->Column_As_string(kKod, sk, kKodWidth, 0, 0);
    XDBGrid1->Column_As_string(kFraza, sx.isEmpty() ? kFraza : sx, frazaWidth, 0, 0);
    XDBGrid1->Column_As_string(kUwagi, su, kUwagiWidth, 0, 0);
    dic_StyleGrid(XDBGrid1, sx.isEmpty(), false);

    dll_FormAtCursor(this);
    GetData();
    if (Panel_filtr->isVisible())
        Edit_fraza->setFocus();
    else
        XDBGrid1->setFocus();
}

void TLN_DIC_F1::GetData()
{
    // A hidden code box adds no code filter, as in the two-level picker.
    const TDicFilter filter{Edit_kod->isVisibleTo(this) ? Edit_kod->text() : QString(), Edit_fraza->text()};
    TDicListSql s;
    switch (mode_) {
    case TDicMode::LnDict: s = dic_LnDictSql(nr, filter); break;
    case TDicMode::CallerSql:
        // A caller's query that cannot be filtered gets an empty filter.
        s = dic_CallerSql(sql_, filtr_field_kod, filtr_field_fraza, filterable_ ? filter : TDicFilter(), filterable_);
        break;
    case TDicMode::Slownik: s = dic_SlownikSql(nr); break;
    }
    // The SQL of the current list is shown as the tooltip of the "s" label.
    Label_s->setToolTip(s.text);

    dic_OpenList(*ds_, s);
    const int rows = ds_->rowCount();
    dic_ColourFilter(Edit_kod, rows);
    dic_ColourFilter(Edit_fraza, rows);
    // A caller's list may lack the code or remarks column.
    XDBGrid1->Column_Visible(kKod, !sk.isEmpty() && ds_->fieldIndex(kKod) >= 0);
    XDBGrid1->Column_Visible(kUwagi, !su.isEmpty() && ds_->fieldIndex(kUwagi) >= 0);
    // Called directly so that the ID label is also updated when the open does not scroll, for
    // example on an empty list.
    afterScroll();
}

void TLN_DIC_F1::filterTyped(QLineEdit* other, bool& ownGuard, bool otherGuard)
{
    if (otherGuard)
        return;
    ownGuard = true;
    other->clear();
    ownGuard = false;
    GetData();
}

void TLN_DIC_F1::afterScroll()
{
    // Before Build (ds_ null) or on a list without an ID column, the label is cleared.
    const int idCol = ds_ ? ds_->fieldIndex(QStringLiteral("ID")) : -1;
    if (idCol >= 0 && ds_->currentRow() >= 0)
        Label_id->setText(QStringLiteral("ID:") + ds_->field(ds_->currentRow(), idCol).asString());
    else
        Label_id->clear();
}

int TLN_DIC_F1::rowId() const
{
    // The id is read from column 0, not by the name ID; callers check for a current row first.
    return ds_->field(ds_->currentRow(), 0).asInt();
}

QString TLN_DIC_F1::rowText(const char* field) const
{
    const int col = ds_->fieldIndex(QString::fromLatin1(field));
    // A field the list does not have, such as KOD in a Slownik list, gives an empty string.
    return col >= 0 ? ds_->field(ds_->currentRow(), col).asString() : QString();
}

void TLN_DIC_F1::rebuildOn(int rowIdToFind)
{
    GetData();
    // The row is found again by the name of column 0, the same column rowId reads; id 0 skips the
    // search.
    if (rowIdToFind != 0 && ds_->dataFieldCount() > 0)
        ds_->locate(ds_->fieldName(0), rowIdToFind);
    XDBGrid1->setFocus();
}

void TLN_DIC_F1::ok()
{
    // Nothing happens without a current row.
    if (ds_->rowCount() == 0 || ds_->currentRow() < 0)
        return;
    id = rowId();
    chosenFraza = rowText("FRAZA");
    chosenKod = rowText("KOD");
    endWithTag(dll_TagConfirmed);
}

void TLN_DIC_F1::add()
{
    QString kod, fraza, uwagi;
    if (!TLN_DIC_F1_EDIT::Edit(sk, sx, su, kod, fraza, uwagi))
        return;
    const TDicWrite w = dic_Insert(db_, mode_, nr, kod, fraza, uwagi);
    dic_ReportSave(w);
    rebuildOn(w.id);
}

void TLN_DIC_F1::edit()
{
    if (ds_->rowCount() == 0 || ds_->currentRow() < 0)
        return;
    const int rid = rowId();
    QString fraza = rowText("FRAZA");
    // In Slownik mode the code and remarks start empty, since that table holds the phrase alone.
    QString kod = mode_ == TDicMode::Slownik ? QString() : rowText("KOD");
    QString uwagi = mode_ == TDicMode::Slownik ? QString() : rowText("UWAGI");
    const TDicRow read{kod, fraza, uwagi};
    if (!TLN_DIC_F1_EDIT::Edit(sk, sx, su, kod, fraza, uwagi))
        return;
    dic_ReportSave(dic_Update(db_, mode_, rid, read, kod, fraza, uwagi));
    rebuildOn(rid);
}

void TLN_DIC_F1::remove()
{
    if (ds_->rowCount() == 0 || ds_->currentRow() < 0)
        return;
    if (!dll_YesNo(QStringLiteral("usunąć ") + richtext::escape(rowText("FRAZA"))))
        return;
    // No check for children runs before this delete.
    dic_ReportDelete(dic_Delete(db_, mode_, rowId()));
    GetData();
    XDBGrid1->setFocus();
}

bool TLN_DIC_F1::eventFilter(QObject* watched, QEvent* ev)
{
    if (watched == XDBGrid1->viewport()) {
        // The double click only sets the flag; ok runs on the release that follows, so the form
        // closes after the mouse button is up.
        if (ev->type() == QEvent::MouseButtonDblClick) {
            mflag = true;
        } else if (ev->type() == QEvent::MouseButtonRelease && mflag) {
            mflag = false;
            ok();
        }
    }
    // The events are passed on, not eaten, so the grid still handles its own clicks.
    return TDllForm::eventFilter(watched, ev);
}

namespace {

void runF1(const char* exportName, TDLL_PickResult* result, Firebird::IAttachment* db, const TDLL_Params& p,
           bool old)
{
    // A null result pointer means the dialog is never shown.
    if (!result)
        return;
    const auto clear = [result] { dic_ClearResult(result); };
    dll_GuardVoid(exportName, [&] {
        clear();
        dll_RunForm<TLN_DIC_F1>([&](TLN_DIC_F1& f) { f.Build(db, p, old); },
                                [&](TLN_DIC_F1& f, int tag) {
                                    // Only a confirmed tag fills the id and the two texts; Anuluj
                                    // leaves the cleared result.
                                    if (dll_Confirmed(tag)) {
                                        result->id = f.id;
                                        result->s0 = dll_StrToPChar(f.chosenFraza);
                                        result->s1 = dll_StrToPChar(f.chosenKod);
                                    }
                                    return 0;
                                });
    }, clear);
}

} // namespace

LRV_EXPORT void QDLLDICF1(TDLL_PickResult* result, Firebird::IAttachment* db, TDLL_Params p)
{
    runF1("QDLLDICF1", result, db, p, false);
}

LRV_EXPORT void QDLLDICF1_OLD(TDLL_PickResult* result, Firebird::IAttachment* db, TDLL_Params p)
{
    runF1("QDLLDICF1_OLD", result, db, p, true);
}
