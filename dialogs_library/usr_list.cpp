/*
 * Shows the users of ln_users in a grid, with their contacts, description and photo below it, and
 * lets them be added, edited, cloned or deleted. Build takes the host's database attachment and
 * two parameter records, creates the dataset, fills model_ and does the first read. GetData turns
 * the working-only box, the sort order and filter_ into one query and reopens the dataset.
 * afterScroll then refreshes the detail pane from the current row. Build has to run before any
 * handler reaches GetData, because ds_ is created only there.
 */
#include "dialogs_library/usr_list.h"

#include "dialogs_library/dll_messages.h"
#include "dialogs_library/msg_kit.h"
#include "dialogs_library/usr_edit.h"
#include "framework/dataui/multifiltr.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/myfibdatabase.h"
#include "framework/util/vsys.h"
#include "lrv_api/lrv_exports.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/richtext/richtext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

TQ_DLL_USR_List::TQ_DLL_USR_List()
{
    setObjectName(QStringLiteral("TQ_DLL_USR_List"));
    CheckBox_pracujacy = new QCheckBox(QStringLiteral("Tylko pracujący"), this);
    CheckBox_pracujacy->setObjectName(QStringLiteral("CheckBox_pracujacy"));
    // Checked at start, so the first read shows only rows with status 0.
    CheckBox_pracujacy->setChecked(true);
    ComboBox_sort = new QComboBox(this);
    ComboBox_sort->setObjectName(QStringLiteral("ComboBox_sort"));
    usr_AddSortOrders(ComboBox_sort);
    MultiFiltr_wydzial = new TMultiFiltr(this);
    MultiFiltr_wydzial->setObjectName(QStringLiteral("MultiFiltr_wydzial"));
    MultiFiltr_wydzial->setFCaption(QStringLiteral("Wydział"));
    MultiFiltr_wydzial->setMinimumWidth(260);

    XDBGrid1 = new TVXDBGrid(this);
    XDBGrid1->setObjectName(QStringLiteral("XDBGrid1"));
    // The filter sits on the viewport because the grid's mouse events arrive there; eventFilter
    // turns a double-click into edit mode 1.
    XDBGrid1->viewport()->installEventFilter(this);

    Label_k1 = new QLabel(this);
    Label_k1->setObjectName(QStringLiteral("Label_k1"));
    Label_k2 = new QLabel(this);
    Label_k2->setObjectName(QStringLiteral("Label_k2"));
    Memo_opis = new QPlainTextEdit(this);
    Memo_opis->setObjectName(QStringLiteral("Memo_opis"));
    Memo_opis->setReadOnly(true);
    Memo_opis->setFixedHeight(60);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(152, 180);
    Image1->setAlignment(Qt::AlignCenter);

    XiButton_dodaj = msg_Button(QStringLiteral("Dodaj"), this);
    XiButton_edytuj = msg_Button(QStringLiteral("Edytuj"), this);
    XiButton_klonuj = msg_Button(QStringLiteral("Klonuj"), this);
    XiButton_usun = msg_Button(QStringLiteral("Usuń"), this);

    auto* top = new QHBoxLayout;
    top->addWidget(CheckBox_pracujacy);
    top->addWidget(ComboBox_sort);
    top->addWidget(MultiFiltr_wydzial, 1);
    auto* bar = new QHBoxLayout;
    for (TXiButton* b : {XiButton_dodaj, XiButton_edytuj, XiButton_klonuj, XiButton_usun})
        bar->addWidget(b);
    bar->addStretch(1);
    auto* facts = new QGridLayout;
    facts->addWidget(new QLabel(QStringLiteral("Kontakt 1"), this), 0, 0);
    facts->addWidget(Label_k1, 0, 1);
    facts->addWidget(new QLabel(QStringLiteral("Kontakt 2"), this), 1, 0);
    facts->addWidget(Label_k2, 1, 1);
    facts->addWidget(Memo_opis, 2, 0, 1, 2);
    facts->setColumnStretch(1, 1);
    auto* below = new QHBoxLayout;
    below->addLayout(facts, 1);
    below->addWidget(Image1);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addLayout(bar);
    lay->addWidget(XDBGrid1, 1);
    lay->addLayout(below);
    resize(760, 600);

    connect(CheckBox_pracujacy, &QCheckBox::toggled, this, guarded([this](bool) { GetData(); }));
    connect(ComboBox_sort, &QComboBox::currentIndexChanged, this, guarded([this](int) { GetData(); }));
    // B1 opens the department pick and B2 drops the condition; either way the list is reread.
    MultiFiltr_wydzial->OnB1Click = [this](QObject*) { guard([this] { pickDepartment(); }); };
    MultiFiltr_wydzial->OnB2Click = [this](QObject*) {
        guard([this] {
            filter_.clear();
            GetData();
        });
    };
    // The numbers are the editor modes 0 add, 1 edit and 2 clone, which openEditor passes on to
    // the edit form.
    connect(XiButton_dodaj, &QAbstractButton::clicked, this, guarded([this](bool) { openEditor(0); }));
    connect(XiButton_edytuj, &QAbstractButton::clicked, this, guarded([this](bool) { openEditor(1); }));
    connect(XiButton_klonuj, &QAbstractButton::clicked, this, guarded([this](bool) { openEditor(2); }));
    connect(XiButton_usun, &QAbstractButton::clicked, this, guarded([this](bool) { deleteClick(); }));
}

TQ_DLL_USR_List::~TQ_DLL_USR_List()
{
    // ds_ is destroyed after this body, but the grid lives on as a child until the base
    // destructor; detaching first keeps the grid from holding a dataset that is gone.
    XDBGrid1->setDataSet(nullptr);
}

void TQ_DLL_USR_List::Build(Firebird::IAttachment* att, const TDLL_ParamsEx& p1, const TDLL_ParamsEx& p2)
{
    // Throwing here leaves the form with no attachment, dataset or model set.
    if (!att)
        throw std::runtime_error("brak połączenia z bazą danych");
    att_ = att;
    db_.adopt(att, 3);
    ds_ = std::make_unique<tdb::DataSet>(db_);
    // Every row move refreshes the contacts, description and photo.
    connect(ds_.get(), &tdb::DataSet::afterScroll, this, [this] { afterScroll(); });
    usr_SetUpGrid(XDBGrid1, ds_.get(), 40);
    ds_->setLocaleCompare(true);

    setWindowTitle(dll_PCharToStr(p1.s[0]));
    model_.w_sl_wname = dll_PCharToStr(p1.s[1]);
    model_.w_sl_fraza = dll_PCharToStr(p1.s[2]);
    model_.w_sl_kod = dll_PCharToStr(p1.s[3]);
    model_.w_sl = p1.i[2];
    model_.profil_pomocniczo = p1.b[1];
    model_.own_id = p1.i[1];
    model_.listau_c = p2.i[1];
    // At most 20 profiles, since profil_n has 20 names read from p2.s[31..50]: 25 becomes 20 and
    // -1 becomes 0.
    model_.profil_c = std::clamp(int(p2.i[2]), 0, 20);
    // Text slots 1 to 30 of p2 are list names; slots 31 to 50 are the profile names read below.
    for (int n = 1; n <= 30; ++n) {
        model_.listau_n[n] = dll_PCharToStr(p2.s[n]);
        model_.listau_mode[n] = p2.b[n];
    }
    for (int k = 1; k <= 20; ++k)
        model_.profil_n[k] = dll_PCharToStr(p2.s[30 + k]);
    {
        // With signals blocked, resetting the order does not start a read of its own; the single
        // read is the GetData call below.
        const QSignalBlocker block(ComboBox_sort);
        ComboBox_sort->setCurrentIndex(0);
    }
    GetData();
}

void TQ_DLL_USR_List::setDepartmentFilter(const QString& fraza)
{
    filter_ = fraza;
    // An empty phrase resets the filter widget; otherwise the widget shows the escaped phrase.
    if (fraza.isEmpty())
        MultiFiltr_wydzial->reset_filtr();
    else
        MultiFiltr_wydzial->set_filtr(richtext::escape(fraza), 0);
    GetData();
}

void TQ_DLL_USR_List::GetData()
{
    // Only ids above 0 are listed.
    QString sql = QStringLiteral("Select ") + QLatin1String(usr_ListColumns) + QStringLiteral(" from ln_users where  id>0 ");
    if (CheckBox_pracujacy->isChecked())
        sql += QStringLiteral("and status=0");
    // The department is compared in upper case on both sides and passed as parameter :gr, never
    // pasted into the text.
    if (!filter_.isEmpty())
        sql += QStringLiteral(" and  upper(wydzial)=upper(:gr)");
    // The callback binds :gr under the same test that added it, so the SQL and its parameters
    // always match.
    usr_OpenSortedList(*ds_, sql, ComboBox_sort->currentIndex(), [this](tdb::DataSet& ds) {
        if (!filter_.isEmpty())
            ds.query().setParam(QStringLiteral("gr"), filter_);
    });
    // Called here as well as on scroll, so the detail pane follows the reread list.
    afterScroll();
}

int TQ_DLL_USR_List::currentId() const
{
    return usr_CurrentId(ds_.get());
}

void TQ_DLL_USR_List::afterScroll()
{
    // An id of 0 means no current row: the labels and the memo are cleared and an empty photo is
    // shown.
    const int id = currentId();
    const auto text = [&](const char* f) {
        return id ? ds_->field(ds_->currentRow(), QString::fromLatin1(f)).asString() : QString();
    };
    Label_k1->setText(text("k1"));
    Label_k2->setText(text("k2"));
    Memo_opis->setPlainText(text("opis"));
    // The photo is read from the database on every row change.
    usr_ShowPhoto(Image1, id ? usr_ReadPhoto(db_, id) : QByteArray());
}

void TQ_DLL_USR_List::pickDepartment()
{
    int id = 0;
    QString fraza;
    // A cancelled pick leaves no department condition.
    if (!usr_PickDepartment(att_, model_, id, fraza))
        fraza.clear();
    // Sets filter_, updates the widget and rereads the list in one step.
    setDepartmentFilter(fraza);
}

void TQ_DLL_USR_List::rebuildOn(int id)
{
    GetData();
    // After the reread the grid is moved to the saved row; afterScroll runs again because
    // relocating changes the current row.
    usr_Relocate(*ds_, id);
    afterScroll();
    XDBGrid1->setFocus();
}

void TQ_DLL_USR_List::openEditor(int mode)
{
    const int id = currentId();
    // Edit and clone need a current row; add works on an empty list.
    if (mode != 0 && id == 0)
        return;
    int out = 0;
    // A failure of the editor is shown; the list stays open.
    try {
        auto f = dll_NewForm<TQ_DLL_USR_List_Edit>();
        f->BuildForm(att_, model_, mode, id);
        dll_ShowModal(*f);
        // id_out stays 0 when nothing was saved, and then the list is left as it is.
        out = f->id_out;
    } catch (const std::exception& e) {
        dll_Message(4, richtext::escape(QString::fromUtf8(e.what())));
    }
    // The reread runs outside the try, so an error while rereading is not reported as an editor
    // failure.
    if (out != 0)
        rebuildOn(out);
}

void TQ_DLL_USR_List::deleteClick()
{
    const int id = currentId();
    if (id == 0)
        return;
    // own_id comes from p1.i[1] and is checked only when positive.
    if (model_.own_id > 0 && id == model_.own_id) {
        dll_Message(4, QStringLiteral("Nie można usunąć własnego konta"));
        return;
    }
    const QString surname = ds_->field(ds_->currentRow(), QStringLiteral("nazwisko")).asString();
    // The surname is escaped because the question is shown as rich text.
    if (!dll_YesNo(QStringLiteral("usunąć ") + richtext::escape(surname)))
        return;
    tdb::Query q(db_);
    // The row is removed by the stored procedure, with the id bound as :p; the list is then
    // reread.
    Vsys->myFib.CommandSQL_ID(q, QStringLiteral("Execute Procedure LN_USERS_DELETE  (:p)"), id);
    GetData();
    XDBGrid1->setFocus();
}

bool TQ_DLL_USR_List::eventFilter(QObject* watched, QEvent* ev)
{
    if (watched == XDBGrid1->viewport() && ev->type() == QEvent::MouseButtonDblClick) {
        guard([this] { openEditor(1); });
        // Returning true consumes the double-click, so the grid does not handle it as well.
        return true;
    }
    return TDllForm::eventFilter(watched, ev);
}

LRV_EXPORT void QDLLUSR_FL(int32_t* result, Firebird::IAttachment* db, TDLL_ParamsEx p1, TDLL_ParamsEx p2)
{
    // The result is the same whatever happened.
    const auto done = [result] {
        // done runs at the end of the body and is also passed to dll_GuardVoid as its second
        // handler.
        if (result)
            *result = 123456;
    };
    dll_GuardVoid("QDLLUSR_FL", [&] {
        dll_RunForm<TQ_DLL_USR_List>([&](TQ_DLL_USR_List& f) { f.Build(db, p1, p2); },
                                     [](TQ_DLL_USR_List&, int) { return 0; });
        done();
    }, done);
}
