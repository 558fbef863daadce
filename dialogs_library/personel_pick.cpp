/*
 * Shows a read-only grid of the working persons of PERSONEL, ordered by surname, in a form half
 * the screen high and placed at the cursor. Build opens the data set on the caller's attachment.
 * OK, or a double click on the grid, copies the current row through usr_ReadPick into the out_
 * fields and ends the form confirmed. QDLLUSER_LIST runs the form and hands those fields to the
 * caller's result record.
 */
#include "dialogs_library/personel_pick.h"

#include "dialogs_library/dic_kit.h"
#include "dialogs_library/dll_messages.h"
#include "dialogs_library/msg_kit.h"
#include "dialogs_library/usr_kit.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/vsys.h"
#include "lrv_api/lrv_exports.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/richtext/richtext.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

#include <stdexcept>

TQ_DLL_User_List::TQ_DLL_User_List()
{
    setObjectName(QStringLiteral("TQ_DLL_User_List"));
    XDBGrid1 = dic_Grid(this, "XDBGrid1");
    // The filter sits on the viewport, not on the grid, because the viewport is what receives the
    // double clicks that eventFilter turns into OK.
    XDBGrid1->viewport()->installEventFilter(this);
    XiButton_arrow = dic_ArrowButton(this);
    XiButton_ok = msg_Button(QStringLiteral("OK"), this);
    XiButton_anuluj = msg_Button(QStringLiteral("Anuluj"), this);
    QHBoxLayout* bottom = dic_ButtonRow({}, {XiButton_arrow, XiButton_ok, XiButton_anuluj});
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addWidget(XDBGrid1, 1);
    lay->addLayout(bottom);

    connect(XiButton_ok, &QAbstractButton::clicked, this, [this] { ok(); });
    connect(XiButton_anuluj, &QAbstractButton::clicked, this, [this] { endWithTag(0); });
    connect(XiButton_arrow, &QAbstractButton::clicked, this, [this] { dic_StretchLess(this, 50); });
}

TQ_DLL_User_List::~TQ_DLL_User_List()
{
    // The grid is detached here because ds_ is destroyed with the members, before the base form
    // deletes its child widgets, grid included.
    XDBGrid1->setDataSet(nullptr);
}

void TQ_DLL_User_List::Build(Firebird::IAttachment* att, const QString& caption)
{
    // Without an attachment Build throws rather than opening an empty list.
    if (!att)
        throw std::runtime_error("brak połączenia z bazą danych");
    db_.adopt(att, 3);
    ds_ = std::make_unique<tdb::DataSet>(db_);
    XDBGrid1->setDataSet(ds_.get());
    XDBGrid1->setColumns({QStringLiteral("NAZWISKO"), QStringLiteral("IMIE"), QStringLiteral("FUNKCJA"),
                          QStringLiteral("WYDZIAL")});
    XDBGrid1->Column_As_string(QStringLiteral("NAZWISKO"), QStringLiteral("Nazwisko"), 140, 0, 0);
    XDBGrid1->Column_As_string(QStringLiteral("IMIE"), QStringLiteral("Imie"), 100, 0, 0);
    XDBGrid1->Column_As_string(QStringLiteral("FUNKCJA"), QStringLiteral("Funkcja"), 150, 0, 0);
    XDBGrid1->Column_As_string(QStringLiteral("WYDZIAL"), QStringLiteral("Dział / Wydział"), 150, 0, 0);
    setWindowTitle(caption);

    const QScreen* screen = QGuiApplication::primaryScreen();
    // Half the primary screen less the task bar: a 1080-pixel screen with a 40-pixel task bar
    // gives (1080 - 40) / 2 = 520. The height is 400 when there is no primary screen.
    const int height = screen ? (screen->geometry().height() - Vsys->mySystem.GetTaskBarHeight()) / 2 : 400;
    resize(600, height);
    dll_FormAtCursor(this);

    // Controls stay detached while the query opens and are reattached whether it opened or failed.
    ds_->disableControls();
    try {
        // Only rows with zablokowany=0 are listed, ordered by upper-cased surname so case does not
        // split the order.
        ds_->setSql(QStringLiteral("select id, nazwisko , imie,funkcja,wydzial from personel where zablokowany=0  "
                                   "order by upper(NAZWisko )"));
        ds_->open();
    } catch (const tdb::Error& e) {
        ds_->close();
        dll_Message(4, QStringLiteral("Nie można odczytać listy użytkowników<br>") + richtext::escape(e.message()));
    }
    ds_->enableControls();
    XDBGrid1->setFocus();
}

void TQ_DLL_User_List::ok()
{
    // usr_ReadPick decides whether the current row can be returned; when it cannot, the form stays
    // open.
    if (!usr_ReadPick(ds_.get(), out_id, out_nazwisko, out_imie, out_full))
        return;
    endWithTag(dll_TagConfirmed);
}

bool TQ_DLL_User_List::eventFilter(QObject* watched, QEvent* ev)
{
    if (watched == XDBGrid1->viewport() && ev->type() == QEvent::MouseButtonDblClick) {
        ok();
        // The event is consumed so the grid does not also act on the double click.
        return true;
    }
    return TDllForm::eventFilter(watched, ev);
}

LRV_EXPORT void QDLLUSER_LIST(TDLL_UserResult* result, Firebird::IAttachment* db, const char* caption,
                              int32_t /*unused*/)
{
    // With no result record there is nowhere to report to, so no form is shown.
    if (!result)
        return;
    const auto clear = [result] { usr_ClearResult(result); };
    dll_GuardVoid("QDLLUSER_LIST", [&] {
        // The result is cleared before the form runs, and clear is also handed to dll_GuardVoid,
        // so a cancel or an id of 0 leaves it empty.
        clear();
        dll_RunForm<TQ_DLL_User_List>([&](TQ_DLL_User_List& f) { f.Build(db, dll_PCharToStr(caption)); },
                                      [&](TQ_DLL_User_List& f, int tag) {
                                          if (dll_Confirmed(tag) && f.out_id > 0)
                                              usr_PutResult(result, f.out_id, f.out_nazwisko, f.out_imie, f.out_full);
                                          return 0;
                                      });
    }, clear);
}
