/*
 * User picker dialog. Build adopts the host's attachment, binds a data set to the grid and opens
 * the list. ListSql joins usr_ListColumns, "where status=0" and one of the caller's two
 * continuations, and toggling the check box reruns GetData with the other one. afterScroll
 * refreshes the photo label on each scroll or photo toggle. OK or a double click copies the
 * current row into the out_ fields and ends with dll_TagConfirmed. QDLLUSR_GET passes those fields
 * to the caller only on confirmation with a positive id.
 */
#include "dialogs_library/usr_get.h"

#include "dialogs_library/dic_kit.h"
#include "dialogs_library/msg_kit.h"
#include "dialogs_library/usr_kit.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/myfibdatabase.h"
#include "framework/util/vsys.h"
#include "lrv_api/lrv_exports.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <stdexcept>

TQ_DLL_USR_GET::TQ_DLL_USR_GET()
{
    setObjectName(QStringLiteral("TQ_DLL_USR_GET"));
    Panel_check = new QWidget(this);
    Panel_check->setObjectName(QStringLiteral("Panel_check"));
    CheckBox1 = new QCheckBox(Panel_check);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    auto* checkRow = new QHBoxLayout(Panel_check);
    checkRow->setContentsMargins(0, 0, 0, 0);
    checkRow->addWidget(CheckBox1);

    XDBGrid1 = dic_Grid(this, "XDBGrid1");
    // The filter sits on the viewport because the grid's mouse events arrive there; eventFilter
    // turns a double click into ok.
    XDBGrid1->viewport()->installEventFilter(this);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(152, 180);
    Image1->setAlignment(Qt::AlignCenter);
    // The photo label stays hidden until "Pokaż zdjęcia" is checked.
    Image1->setVisible(false);
    auto* middle = new QHBoxLayout;
    middle->addWidget(XDBGrid1, 1);
    middle->addWidget(Image1, 0, Qt::AlignTop);

    CheckBox_foto = new QCheckBox(QStringLiteral("Pokaż zdjęcia"), this);
    CheckBox_foto->setObjectName(QStringLiteral("CheckBox_foto"));
    XiButton_arrow = dic_ArrowButton(this);
    XiButton_ok = msg_Button(QStringLiteral("OK"), this);
    XiButton_anuluj = msg_Button(QStringLiteral("Anuluj"), this);
    QHBoxLayout* bottom = dic_ButtonRow({CheckBox_foto}, {XiButton_arrow, XiButton_ok, XiButton_anuluj});

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addWidget(Panel_check);
    lay->addLayout(middle, 1);
    lay->addLayout(bottom);
    resize(640, 450);

    connect(CheckBox1, &QCheckBox::toggled, this, guarded([this](bool) { GetData(); }));
    // afterScroll runs at once, so the photo of the current row appears without waiting for a
    // scroll.
    connect(CheckBox_foto, &QCheckBox::toggled, this, [this](bool on) {
        Image1->setVisible(on);
        afterScroll();
    });
    connect(XiButton_ok, &QAbstractButton::clicked, this, [this] { ok(); });
    connect(XiButton_anuluj, &QAbstractButton::clicked, this, [this] { endWithTag(0); });
    connect(XiButton_arrow, &QAbstractButton::clicked, this, [this] { dic_Stretch(this); });
}

TQ_DLL_USR_GET::~TQ_DLL_USR_GET()
{
    // ds_ is destroyed after this body but before the grid, which is a child widget removed later
    // by the base class. Detaching here keeps the grid from holding a destroyed data set.
    XDBGrid1->setDataSet(nullptr);
}

void TQ_DLL_USR_GET::Build(Firebird::IAttachment* att, const TDLL_Params& p)
{
    // A null attachment throws before anything is adopted or opened.
    if (!att)
        throw std::runtime_error("brak połączenia z bazą danych");
    db_.adopt(att, 3);
    ds_ = std::make_unique<tdb::DataSet>(db_);
    connect(ds_.get(), &tdb::DataSet::afterScroll, this, [this] { afterScroll(); });
    usr_SetUpGrid(XDBGrid1, ds_.get(), 50);
    // The continuations are the callers' constants, never a user's text.
    sql_command = dll_PCharToStr(p.s[1]);
    sql_command1 = dll_PCharToStr(p.s[2]);
    CheckBox1->setText(dll_PCharToStr(p.s[3]));
    // p.b[0] both shows the check box panel and allows sql_command1 to be chosen in ListSql.
    use_check = p.b[0];
    Panel_check->setVisible(use_check);
    setWindowTitle(dll_PCharToStr(p.s[0]));
    Vsys->myFib.DefaultsDataSet(*ds_);
    GetData();
    XDBGrid1->setFocus();
}

QString TQ_DLL_USR_GET::ListSql() const
{
    // With an empty sql_command the condition is just "where status=0", and sql_command1 is
    // ignored even while the box is checked. Otherwise the chosen continuation follows "where
    // status=0 ", so it must read as the rest of a where clause.
    QString condition = QStringLiteral("where status=0");
    if (!sql_command.isEmpty())
        condition = QStringLiteral("where status=0 ")
            + (use_check && CheckBox1->isChecked() ? sql_command1 : sql_command);
    return QStringLiteral("Select ") + QLatin1String(usr_ListColumns) + QStringLiteral(" from ln_users ") + condition
        + QStringLiteral(" order by upper (nazwisko)");
}

void TQ_DLL_USR_GET::GetData()
{
    // Controls are disabled across the reopen. A failed read only logs and closes, and controls
    // are enabled and afterScroll run either way, so an empty list also clears the photo.
    ds_->disableControls();
    try {
        ds_->setSql(ListSql());
        ds_->open();
    } catch (const tdb::Error& e) {
        // A failed read leaves the list empty.
        qWarning("Lista użytkowników: %s", qPrintable(e.message()));
        ds_->close();
    }
    ds_->enableControls();
    afterScroll();
}

void TQ_DLL_USR_GET::afterScroll()
{
    // Nothing to do while the label is hidden and photos are off; either one being on lets the
    // refresh through.
    if (!Image1->isVisible() && !CheckBox_foto->isChecked())
        return;
    // With no open list or no current row the bytes are empty, which clears the label.
    const bool row = ds_ && ds_->isOpen() && ds_->currentRow() >= 0;
    usr_ShowPhoto(Image1, row ? usr_ReadPhoto(db_, ds_->field(ds_->currentRow(), 0).asInt()) : QByteArray());
}

void TQ_DLL_USR_GET::ok()
{
    // With no current row OK does nothing and the dialog stays open.
    if (!usr_ReadPick(ds_.get(), out_id, out_nazwisko, out_imie, out_full))
        return;
    endWithTag(dll_TagConfirmed);
}

bool TQ_DLL_USR_GET::eventFilter(QObject* watched, QEvent* ev)
{
    // The double click is consumed, so the grid does not handle it as well.
    if (watched == XDBGrid1->viewport() && ev->type() == QEvent::MouseButtonDblClick) {
        ok();
        return true;
    }
    return TDllForm::eventFilter(watched, ev);
}

LRV_EXPORT void QDLLUSR_GET(TDLL_UserResult* result, Firebird::IAttachment* db, TDLL_Params p)
{
    // A null result pointer returns without showing the dialog.
    if (!result)
        return;
    const auto clear = [result] { usr_ClearResult(result); };
    dll_GuardVoid("QDLLUSR_GET", [&] {
        // The result is cleared first and clear is also handed to dll_GuardVoid, so a cancel or a
        // failure leaves id 0 and empty texts.
        clear();
        dll_RunForm<TQ_DLL_USR_GET>([&](TQ_DLL_USR_GET& f) { f.Build(db, p); },
                                    [&](TQ_DLL_USR_GET& f, int tag) {
                                        // Both a confirmed tag and a positive id are needed before
                                        // the result is filled.
                                        if (dll_Confirmed(tag) && f.out_id > 0)
                                            usr_PutResult(result, f.out_id, f.out_nazwisko, f.out_imie, f.out_full);
                                        return 0;
                                    });
    }, clear);
}
