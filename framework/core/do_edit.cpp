/*
 * A record editor built from a TVarlenDataObject configuration, in mode 0 add, 1 edit or 2 clone.
 * GoEditor creates the form, and BuildForm gives each used entry one of the prebuilt rows, binds
 * the editors, an optional memo and the detail id to IU, reads the record for edit and clone, and
 * draws generator ids. OK checks the required fields and the number boxes, saves through IU.OK and
 * stores the id. GoEditor returns that id only when Tag is 10; every cancel leaves 0. The row
 * buttons fill editors from a dictionary, a text phrase or a file dialog.
 */
#include "framework/core/do_edit.h"

#include "framework/core/ln_dialog.h"
#include "framework/core/ln_dictionary.h"
#include "framework/core/ln_vcl.h"
#include "framework/core/lnconfig.h"
#include "framework/core/varlendataobject.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/numberboxes.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/vsys.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/richtext/richtext.h"
#include "platform/shell/filedialogfolder.h"

#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <exception>
#include <limits>
#include <memory>

namespace {

constexpr int kFormWidth = 620;
constexpr int kHeaderHeight = 52;
constexpr int kOkHeight = 44;
constexpr int kMemoHeight = 150;
constexpr int kMemoMiniHeight = 70;
constexpr int kMemoMiniMemo = 64;
constexpr int kLabelX = 8;
constexpr int kLabelWidth = 160;
// Editors start at x 174: the 8-pixel margin, the 160-pixel label and a 6-pixel gap.
constexpr int kEditX = kLabelX + kLabelWidth + 6;
constexpr int kEditHeight = 22;
constexpr int kTextWidth = 300;   // text rows keep the editor's own width
constexpr int kUnitGap = 20;
constexpr int kResetGap = 1;

const QString kRequired = QStringLiteral("Oznaczone pola nie mogą być puste!  ");

// Every message goes through the dialogs object of LorkanPlus.
TLN_Dialog& dialogs() { return *LorkanPlus->D; }

QString esc(const QString& s) { return richtext::escape(s); }

// The editor width of an entry: its own, else by type.
int editorWidth(const TVarlenFieldsConfig& f)
{
    // An entry's own width wins; a float entry with none gets 120, a text entry 300.
    if (f.Editor.aWidth > 0)
        return f.Editor.aWidth;
    switch (f.FType) {
    case vfInteger:
    case vfFloat: return 120;
    case vfDate:
    case vfTime: return 100;
    case vfDateTime: return 150;
    case vfBool: return 80;
    default: return kTextWidth;
    }
}

TMultiEditTyp editorMode(TVfTyp t)
{
    switch (t) {
    case vfInteger: return meInteger;
    case vfFloat: return meFloat;
    case vfDate: return meDate;
    case vfDateTime:
    case vfTime: return meDateTime;
    case vfBool: return meBool;
    default: return meString;   // text, memo and list types are text rows
    }
}

// Sets the editor's value from the matching default; buildRow calls it only in add mode.
void setDefault(TMultiEdit* me, const TVFConfigEdit& e)
{
    switch (me->MeMode()) {
    case meString: me->setVString(e.DefaultAsString); break;
    case meInteger: me->setVInt(e.DefaultAsInteger); break;
    case meFloat: me->setVFloat(e.DefaultAsFloat); break;
    case meDate: me->setVDate(e.DefaultAsDateTime); break;
    case meDateTime: me->setVDateTime(e.DefaultAsDateTime); break;
    case meBool: me->setVBool(e.DefaultAsBool); break;
    case meStringList: break;
    }
}

QFrame* panel(QWidget* parent, const QString& name, int height)
{
    auto* p = new QFrame(parent);
    p->setObjectName(name);
    p->setFixedHeight(height);
    return p;
}

QLabel* label(QWidget* parent, const QString& name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    return l;
}

TXiButton* button(QWidget* parent, const QString& name, const QString& text)
{
    auto* b = new TXiButton(parent);
    b->setObjectName(name);
    b->setText(text);
    return b;
}

} // namespace

// All row panels are created here, hidden; BuildForm shows only those it uses.
TDO_EDIT::TDO_EDIT(QWidget* parent, tdb::Database& db) : TFormBase(parent), IU(db)
{
    setObjectName(QStringLiteral("DO_EDIT"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    Panel_Header = panel(this, QStringLiteral("Panel_Header"), kHeaderHeight);
    Panel_Header->setAutoFillBackground(true);
    Panel_Header->setStyleSheet(QStringLiteral("#Panel_Header { background: white; border-bottom: 1px solid #c0c0c0; }"));
    Label33 = label(Panel_Header, QStringLiteral("Label33"));
    Label33->setGeometry(kLabelX, 6, kFormWidth - 2 * kLabelX, 20);
    QFont bold = Label33->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 1);
    Label33->setFont(bold);
    Label34 = label(Panel_Header, QStringLiteral("Label34"));
    Label34->setGeometry(kLabelX, 28, kFormWidth - 2 * kLabelX, 18);
    lay->addWidget(Panel_Header);

    for (int k = 0; k < kRows; ++k) {
        const QString n = QString::number(k + 1);
        QFrame* p = panel(this, QStringLiteral("Panel") + n, kRowHeight);
        Panel[size_t(k)] = p;
        LabelA[size_t(k)] = label(p, QStringLiteral("LabelA") + n);
        LabelA[size_t(k)]->setGeometry(kLabelX, 3, kLabelWidth, kEditHeight);
        LabelA[size_t(k)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* me = new TMultiEdit(p);
        me->setObjectName(QStringLiteral("MultiEdit") + n);
        me->setGeometry(kEditX, 3, kTextWidth, kEditHeight);
        tme[size_t(k)] = me;
        connect(me, &TMultiEdit::OnButtonClick, this, &TDO_EDIT::MultiEditButtonClick);
        LabelB[size_t(k)] = label(p, QStringLiteral("LabelB") + n);
        LabelB[size_t(k)]->hide();
        // Reset buttons are named from XiButton3 up; the index k is stored as Tag and captured by
        // the click handler.
        TXiButton* x = button(p, QStringLiteral("XiButton") + QString::number(k + 3), QStringLiteral("X"));
        x->setProperty("Tag", k);
        x->setFocusPolicy(Qt::NoFocus);
        x->hide();
        connect(x, &QAbstractButton::clicked, this, [this, k] { ResetClick(k); });
        XiReset[size_t(k)] = x;
        p->hide();
        lay->addWidget(p);
    }

    Panel17 = panel(this, QStringLiteral("Panel17"), kMemoHeight);
    Label1 = label(Panel17, QStringLiteral("Label1"));
    AdvMemo1 = new QPlainTextEdit(Panel17);
    AdvMemo1->setObjectName(QStringLiteral("AdvMemo1"));
    XiButton19 = button(Panel17, QStringLiteral("XiButton19"), QStringLiteral("..."));
    XiButton19->setToolTip(QStringLiteral("Edytuj w dużym oknie"));
    connect(XiButton19, &QAbstractButton::clicked, this, &TDO_EDIT::XiButton19Click);
    Panel17->hide();
    lay->addWidget(Panel17);

    lay->addStretch(1);
    Panel_ok = panel(this, QStringLiteral("Panel_ok"), kOkHeight);
    Panel_ok->setStyleSheet(QStringLiteral("#Panel_ok { border-top: 1px solid #c0c0c0; }"));
    XiButton1 = button(Panel_ok, QStringLiteral("XiButton1"), QStringLiteral("OK"));
    XiButton2 = button(Panel_ok, QStringLiteral("XiButton2"), QStringLiteral("Anuluj"));
    XiButton2->setCancel(true);
    // With a width of 620, OK sits at x 412 and Anuluj at x 516, both 90 wide.
    XiButton1->setGeometry(kFormWidth - 2 * 96 - 16, 8, 90, 28);
    XiButton2->setGeometry(kFormWidth - 96 - 8, 8, 90, 28);
    connect(XiButton1, &QAbstractButton::clicked, this, &TDO_EDIT::XiButton1Click);
    connect(XiButton2, &QAbstractButton::clicked, this, &TDO_EDIT::XiButton2Click);
    lay->addWidget(Panel_ok);

    OpenDialog1 = new QFileDialog(this, QStringLiteral("Wybierz plik"));
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);
    OpenDialog1->setFileMode(QFileDialog::ExistingFile);
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);

    setFixedWidth(kFormWidth);
}

TDO_EDIT::~TDO_EDIT() = default;

int TDO_EDIT::GoEditor(TVarlenDataObject& DOE, uint8_t mode, int idd, int idetail, bool* notRead)
{
    // notRead starts false, so only a failed read reports true.
    if (notRead)
        *notRead = false;
    tdb::Database* db = LorkanPlus->CFG->DB.BaseDataBase;
    if (!db) {
        dialogs().OK_Stop(QStringLiteral("Brak połączenia z bazą danych."));
        return 0;
    }
    // The form is owned here and destroyed when GoEditor returns.
    auto form = std::make_unique<TDO_EDIT>(TFormBase::activeParent(), *db);
    form->idd = idd;
    form->mode = mode;
    form->id_detail = idetail;
    form->DOE = &DOE;
    if (!form->BuildForm()) {
        if (notRead)
            *notRead = form->readFailed_;
        return 0;
    }
    form->exec();
    // Tag 10 is set only after a successful save; the dialog's other exits leave 0.
    return form->Tag == 10 ? form->idd : 0;
}

// --- Building ------------------------------------------------------------------------------

bool TDO_EDIT::drawNewId()
{
    // Takes the generator's next value with step 1; the query's transaction is then rolled back,
    // so it is not left open.
    const qint64 v = Vsys->myFib.GetGenerator(IU.Q, DOE->Editor.Generator, 1);
    if (IU.Q.transaction().isActive())
        IU.Q.transaction().rollbackQuietly();
    // 0 and -1 are no ids, and an id must fit the integer id column.
    if (v < 1 || v > std::numeric_limits<int>::max()) {
        dialogs().OK_Stop(QStringLiteral("Nie udało się pobrać nowego identyfikatora z generatora <b>")
                          + esc(DOE->Editor.Generator) + QStringLiteral("</b>"));
        return false;
    }
    IU.idd = int(v);
    return true;
}

bool TDO_EDIT::readRecord()
{
    // An extra SQL is used only for edit and clone; add has nothing to read.
    const bool ext = DOE->Editor.UseExtSQL && (mode == 1 || mode == 2);
    QString error;
    try {
        if (ext) {
            tdb::DataSet& ds = IU.DS;
            // The dataset is closed and its transaction rolled back before the new statement,
            // which gets :id bound to idd and is opened.
            ds.close();
            if (ds.transaction().isActive())
                ds.transaction().rollbackQuietly();
            ds.setSql(DOE->Editor.ExtSQL);
            ds.query().setParam(QStringLiteral("id"), idd);
            ds.open(1);
        }
        // Database errors, other exceptions and a false from GetData all end in the same message.
        if (IU.GetData(ext))
            return true;
        error = IU.lastError();
    } catch (const tdb::Error& e) {
        error = e.message();
    } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
    }
    dialogs().OK_Stop(QStringLiteral("Nie udało się odczytać rekordu<br>") + esc(error));
    // readFailed_ reaches the caller through notRead.
    readFailed_ = true;
    return false;
}

void TDO_EDIT::buildRow(int k)
{
    // RT[k].id is the entry's index in DOE->F.
    const TVarlenFieldsConfig& f = DOE->F[RT[size_t(k)].id];
    const TVFConfigEdit& e = f.Editor;
    TMultiEdit* me = tme[size_t(k)];
    Panel[size_t(k)]->show();
    LabelA[size_t(k)]->setText(f.FName);

    int idx = k;
    int width = kTextWidth;
    // A join row shows the joined text read-only, with its own width or 300.
    if (e.JoinField) {
        width = e.aWidth > 0 ? e.aWidth : kTextWidth;
        me->setMeMode(meString);
        me->setROnly(true);
        IU.As_me_join(idx, e.JoinFieldName, f.FieldName, me, true);
        // The row is labelled by the entry of the text it shows.
        const int shown = DOE->IndexByField(e.JoinFieldName);
        if (shown >= 0)
            LabelA[size_t(k)]->setText(DOE->F[shown].FName);
        // The reset button sits 1 pixel right of the editor and is square, 22 by 22.
        if (e.JoinFieldReset) {
            XiReset[size_t(k)]->setGeometry(kEditX + width + kResetGap, 3, kEditHeight, kEditHeight);
            XiReset[size_t(k)]->show();
        }
    } else {
        width = editorWidth(f);
        me->setMeMode(editorMode(f.FType));
        // The on and off texts change only when the entry gives them.
        if (f.FType == vfBool) {
            if (!f.AsBool.txton.isEmpty())
                me->MeOnTxt = f.AsBool.txton;
            if (!f.AsBool.txtoff.isEmpty())
                me->MeOffTxt = f.AsBool.txtoff;
        }
        if (mode == 0)
            setDefault(me, e);
        IU.As_me(idx, f.FieldName, me, true);
    }
    me->setGeometry(kEditX, 3, width, kEditHeight);
    // The caption property holds the row's label text.
    me->setProperty("caption", LabelA[size_t(k)]->text());
    me->setMeButton(!e.noButton);
    me->setDbi_notnull(e.notNull);

    if (!e.unit_name.isEmpty()) {
        // With a width of 120 the unit starts at 174 + 120 + 20 = 314, or at 337 with a reset
        // button; isVisibleTo is used because the form is not shown yet.
        int x = kEditX + width + kUnitGap;
        if (XiReset[size_t(k)]->isVisibleTo(this))
            x += kResetGap + kEditHeight;
        LabelB[size_t(k)]->setText(e.unit_name);
        LabelB[size_t(k)]->setGeometry(x, 3, kFormWidth - x - kLabelX, kEditHeight);
        LabelB[size_t(k)]->show();
    }
}

bool TDO_EDIT::BuildForm()
{
    static const QString captions[] = {QStringLiteral("Dodaj ..."), QStringLiteral("Edytuj ..."),
                                       QStringLiteral("Sklonuj ....")};
    // mode is unsigned, so any value above 2 gets the add caption.
    setWindowTitle(captions[mode <= 2 ? mode : 0]);
    const TVFConfigMasterEdit& ed = DOE->Editor;
    Label33->setText(ed.Header1);
    Label34->setText(ed.Header2);

    // IU is set up before any row binds to it.
    IU.create();
    IU.tabela = DOE->Tabela;
    IU.use_g = ed.use_generator;
    IU.mode = mode;
    if (mode == 1 || mode == 2)
        IU.idd = idd;
    // A new row's id is drawn now, when the dialog opens; a cancel leaves a gap.
    else if (ed.use_generator && !drawNewId())
        return false;

    rows_ = 0;
    // Entries are read from 1; unused or fieldless entries are skipped, so rows stay packed, and
    // at most kRows are built.
    for (int e = 1; e < TVarlenDataObject::kEntries && rows_ < kRows; ++e) {
        const TVarlenFieldsConfig& f = DOE->F[e];
        if (!f.Editor.use || f.FieldName.isEmpty())
            continue;
        RT[size_t(rows_)] = TRT{e, f.FieldName, f.Editor.JoinFieldDict, f.Editor.TextDict};
        ++rows_;
    }
    for (int k = 0; k < rows_; ++k)
        buildRow(k);

    // One binding index is left free after the rows.
    int idx = rows_ + 1;
    int height = kHeaderHeight + kOkHeight + rows_ * kRowHeight;
    if (!ed.MemoField.isEmpty()) {
        IU.As_advmemo(idx, ed.MemoField, AdvMemo1);
        Label1->setText(ed.MemoLabel);
        LorkanPlus->VCL->ADVMemoSet(AdvMemo1);
        // A mini memo panel is 70 high with a 64-high memo, a full one 150 with 122, which puts
        // the memo at y 3 or 14.
        const int ph = ed.MemoMini ? kMemoMiniHeight : kMemoHeight;
        const int mh = ed.MemoMini ? kMemoMiniMemo : kMemoHeight - 28;
        Panel17->setFixedHeight(ph);
        Label1->setGeometry(kLabelX, 3, kLabelWidth, ph - 6);
        Label1->setAlignment(Qt::AlignRight | Qt::AlignTop);
        AdvMemo1->setGeometry(kEditX, (ph - mh) / 2, kFormWidth - kEditX - 40, mh);
        XiButton19->setGeometry(kFormWidth - 36, (ph - mh) / 2, 26, 22);
        // The big-window button is hidden for a mini memo.
        XiButton19->setVisible(!ed.MemoMini);
        Panel17->show();
        height += ph;
    }
    if (!ed.DIDField.isEmpty()) {
        // The index is taken before the call that binds it; the value is written only when that
        // index is below kBindings.
        const int at = idx;
        IU.As_vInt(idx, ed.DIDField);
        if (at < TIUC::kBindings)
            IU.C[size_t(at)].vint = id_detail;
    }
    // A non-empty reason stops the build.
    if (!IU.brokenReason().isEmpty()) {
        dialogs().OK_Stop(QStringLiteral("Nie można zbudować okna edycji<br>") + esc(IU.brokenReason()));
        return false;
    }

    // The record is read after binding, so its values land in the editors; a clone is then given a
    // new id.
    if ((mode == 1 || mode == 2) && !readRecord())
        return false;
    // A clone is a new row: with the generator on it gets a new id too.
    if (mode == 2 && ed.use_generator && !drawNewId())
        return false;

    // The height is the header, the OK bar, the rows and the memo panel, if there is one.
    resize(kFormWidth, height);
    setMinimumHeight(height);
    return true;
}

// --- Handlers -----------------------------------------------------------------------------

void TDO_EDIT::XiButton1Click()
{
    // True means a required field is empty; nothing is saved.
    if (IU.ME_NotNullTest()) {
        dialogs().OK_Info(kRequired);
        return;
    }
    // A number box in error would save a value nobody sees.
    if (const QString numbers = numberErrorsMessage(this); !numbers.isEmpty()) {
        dialogs().OK_Info(numbers);
        return;
    }
    // IU.OK returns 0 when the save fails.
    const int id = IU.OK();
    if (id == 0) {
        dialogs().OK_Stop(QStringLiteral("Nie udało się zapisać rekordu<br>") + esc(IU.lastError()));
        return;
    }
    idd = id;
    Tag = 10;
    accept();
}

void TDO_EDIT::XiButton2Click() { reject(); }

// Clearing idd and Tag here makes GoEditor return 0 for every cancel, including Anuluj.
void TDO_EDIT::reject()
{
    idd = 0;
    Tag = 0;
    TFormBase::reject();
}

void TDO_EDIT::MultiEditButtonClick(TMultiEdit* sender)
{
    // The row the editor shows.
    int k = 0;
    // The sender is found among all rows; one beyond rows_ is ignored.
    while (k < kRows && tme[size_t(k)] != sender)
        ++k;
    if (k >= rows_)
        return;
    const TRT& rt = RT[size_t(k)];
    // The join dictionary is tried first, then the text dictionary, then -5 for a file pick.
    if (rt.dict_nr > 0) {
        LorkanPlus->DIC->ToMultiEdit(rt.dict_nr, sender);
    } else if (rt.txt_dict_nr > 0) {
        const QString phrase = LorkanPlus->DIC->GetFraza(rt.txt_dict_nr);
        if (!phrase.isEmpty())
            sender->setVString(phrase);
    } else if (rt.txt_dict_nr == -5) {
        OpenDialog1->setDirectory(shell::fileDialogFolder());
        if (OpenDialog1->exec() == QDialog::Accepted && !OpenDialog1->selectedFiles().isEmpty()) {
            // The folder is remembered for the next pick before the path is put in the editor.
            shell::rememberFileDialogFolder(OpenDialog1->selectedFiles().constFirst());
            sender->setVString(OpenDialog1->selectedFiles().constFirst());
        }
    }
}

void TDO_EDIT::ResetClick(int k)
{
    if (k < 0 || k >= kRows)
        return;
    TMultiEdit* me = tme[size_t(k)];
    // Tag is zeroed along with the text.
    me->Tag = 0;
    me->setVString(QString());
}

void TDO_EDIT::XiButton19Click()
{
    const QString s = dialogs().ADVMemoEdit(AdvMemo1->toPlainText());
    // An empty result from the big editor leaves the memo unchanged.
    if (!s.isEmpty())
        AdvMemo1->setPlainText(s);
}
