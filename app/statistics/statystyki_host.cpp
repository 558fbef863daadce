/*
 * Builds the statistics host: a target combo, a choice edit and a date box whose changes go
 * through SetKryteria, which fills stat_kryteria, raises the refresh flags and messages the
 * current page. The pages become tabs only when FO_Preset with mode 1 calls RegisterWindows.
 * Windows_Ready gates every message sent to them. Closing runs FormClose once: it saves the range
 * and the position, then releasePages frees slots 21 to 26. The destructor calls releasePages
 * again for a host that never closed through done.
 */
#include "app/statistics/statystyki_host.h"

#include "app/shell/utd_tools.h"
#include "app/statistics/statisticspage.h"
#include "app/statistics/ustatystyki_data.h"
#include "framework/core/ln_dictionary.h"
#include "framework/core/ln_vcl.h"
#include "framework/core/ln_wf.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/htmlcombobox.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/xibutton.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Key under which FormActivate loads and FormClose saves the window position, and under which the
// date range is loaded and saved.
const QString kIniKey = QStringLiteral("4999");
// releasePages walks every slot in this range, whether or not RegisterWindows filled it.
constexpr int kFirstPage = 21;
constexpr int kLastPage = 26;

TXiButton* newButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new TXiButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    return b;
}

} // namespace

TSTATYSTYKI_HOST::TSTATYSTYKI_HOST(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("TSTATYSTYKI_HOST"));
    setWindowTitle(QStringLiteral("STATYSTYKI"));
    resize(1010, 710);

    auto* lay = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    lay->addLayout(top);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("Formy"), QStringLiteral("Indeksu Form")});
    top->addWidget(ComboBox1);

    MultiEdit1 = new TMultiEdit(this);
    MultiEdit1->setObjectName(QStringLiteral("MultiEdit1"));
    MultiEdit1->setMeMode(meString);
    MultiEdit1->setMeButton(true);
    MultiEdit1->setROnly(true);
    MultiEdit1->setMinimumWidth(260);
    top->addWidget(MultiEdit1, 1);

    HTMLComboBox_dt = TDTSelector::NewBox(this, 220);
    top->addWidget(HTMLComboBox_dt);

    XiButton_print = newButton(this, "XiButton_print", QStringLiteral("Drukuj"));
    XiButton1 = newButton(this, "XiButton1", QStringLiteral("Zest. A/P"));
    XiButton_export = newButton(this, "XiButton_export", QStringLiteral("Export"));
    XiButton_wdefault = newButton(this, "XiButton_wdefault", QString());
    XiButton_wdefault->setGlyph(style()->standardPixmap(QStyle::SP_TitleBarNormalButton));
    XiButton_wdefault->setToolTip(QStringLiteral("Domyślny rozmiar i położenie okna"));
    XiButton_close = newButton(this, "XiButton_close", QStringLiteral("Zamknij"));
    for (TXiButton* b : {XiButton_print, XiButton1, XiButton_export, XiButton_wdefault, XiButton_close})
        top->addWidget(b);

    PC1 = new QTabWidget(this);
    PC1->setObjectName(QStringLiteral("PC1"));
    lay->addWidget(PC1, 1);

    // Tab pictures 0..4: summary, by period, per mould, per worker, parts.
    for (QStyle::StandardPixmap sp : {QStyle::SP_FileDialogInfoView, QStyle::SP_FileDialogDetailedView,
                                      QStyle::SP_FileDialogListView, QStyle::SP_DirHomeIcon,
                                      QStyle::SP_DriveHDIcon})
        TabImages.append(style()->standardPixmap(sp));

    // The signal's index argument is dropped; each handler reads the widget state itself.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
    connect(MultiEdit1, &TMultiEdit::OnButtonClick, this, [this] { MultiEdit1ButtonClick(); });
    connect(PC1, &QTabWidget::currentChanged, this, [this] { PC1Change(); });
    connect(XiButton_print, &QAbstractButton::clicked, this, [this] { XiButton_printClick(); });
    connect(XiButton_export, &QAbstractButton::clicked, this, [this] { XiButton_exportClick(); });
    connect(XiButton_wdefault, &QAbstractButton::clicked, this, [this] { XiButton_wdefaultClick(); });
    connect(XiButton_close, &QAbstractButton::clicked, this, [this] { XiButton_closeClick(); });
    connect(XiButton1, &QAbstractButton::clicked, this, [this] { XiButton1Click(); });

    // FormCreate.
    ComboBox1->setCurrentIndex(0);
    // Called directly because addItems already made index 0 current, so setCurrentIndex(0) emits
    // nothing. This clears the choice and enables XiButton1 only for "Formy".
    ComboBox1Change();
    DTSelect1.DateOnly = true;
    DTSelect1.hideRes = true;
    // Any change fired while the range loads only fills the criteria: Windows_Ready is still
    // false, so SendToWindow sends nothing.
    DTSelect1.Attach(HTMLComboBox_dt, [this] { HTMLComboBox_dtChange(); });
    // Pairs with DTSave in FormClose, which stores the range under the same key.
    DTSelect1.LoadOrMonth(kIniKey);
}

TSTATYSTYKI_HOST::~TSTATYSTYKI_HOST()
{
    // A host that never showed (or whose registration failed) holds no slot either.
    releasePages();
}

void TSTATYSTYKI_HOST::FO_Preset(const TFoPreset& p)
{
    // Other modes register nothing, so the tab control stays empty and Windows_Ready stays false.
    if (p.mode == 1)
        RegisterWindows();
}

void TSTATYSTYKI_HOST::RegisterWindows()
{
    TLN_WF& wf = *LorkanPlus->WF;
    for (const StatisticsPageRow& r : StatisticsPageRows()) {
        const TFormClass fc = TD_FO->FormClass(QString::fromLatin1(r.formClass));
        // A row whose form class is not known gets no window and no tab.
        if (!fc)
            continue;
        const QString caption = QString::fromUtf8(r.caption);
        wf.SimpleRegister(r.nr, r.key, fc, caption, 1010, 710);
        // r.image is an index into TabImages, so TabImages must be filled before this runs.
        wf.DWDock(r.nr, r.image, PC1, caption, &TabImages);
    }
    LorkanPlus->VCL->ADVTab(PC1, 4);
    // Every page's tab shows whole: the window grows by the least that fits them.
    PC1->setUsesScrollButtons(false);
    Windows_Ready = true;
    // With flag 5 false, every PC1Change, including the call below, copies the current range into
    // stat_kryteria and raises flag 4.
    stat_odswiez[5] = false;
    // Sends the first recompute message to the tab that is current now that the pages are docked.
    PC1Change();
}

void TSTATYSTYKI_HOST::SetKryteria()
{
    stat_kryteria.target = uint8_t(ComboBox1->currentIndex());
    stat_kryteria.target_as_str = ComboBox1->currentText() + QStringLiteral(":");
    stat_kryteria.select_id = MultiEdit1->Tag;
    stat_kryteria.select_as_str = MultiEdit1->vString();
    stat_kryteria.time_start = DTSelect1.DTStart;
    stat_kryteria.time_stop = DTSelect1.DTStop;
    stat_kryteria.time_as_str = DTSelect1.RangeAsStr();
    stat_kryteria.time_as_sec = int(DTSelect1.RangeAsSec());
    // Flag 5 is not touched here; PC1Change reads it to decide whether to copy the range.
    for (int f : {0, 1, 2, 3, 4, 6})
        stat_odswiez[f] = true;
    SendToWindow();
}

void TSTATYSTYKI_HOST::SendToWindow()
{
    // Before RegisterWindows, and after FormClose or releasePages, nothing is sent.
    if (Windows_Ready)
        LorkanPlus->WF->FMES_Send_Get_PControl(PC1, 1, 0);
}

void TSTATYSTYKI_HOST::ComboBox1Change()
{
    // The old id belonged to the list of the other target. stat_kryteria keeps the previous choice
    // until the next SetKryteria.
    MultiEdit1->Tag = 0;
    MultiEdit1->setVString(QString());
    XiButton1->setEnabled(ComboBox1->currentIndex() == 0);
}

void TSTATYSTYKI_HOST::MultiEdit1ButtonClick()
{
    switch (ComboBox1->currentIndex()) {
    case 0: TD_Tools->FormaToMultiEdit(MultiEdit1); break;
    case 1: LorkanPlus->DIC->ToMultiEdit(1, MultiEdit1); break;
    default: break;
    }
    // This runs even when the picker changed nothing, so the current page is always asked again.
    SetKryteria();
}

void TSTATYSTYKI_HOST::HTMLComboBox_dtChange() { SetKryteria(); }

void TSTATYSTYKI_HOST::PC1Change()
{
    // The dock key of the current tab decides the controls. Example: the yearly page, key 5200,
    // picks its own year, so the date box is disabled while print and export stay enabled. Key
    // 5000 disables only export.
    const int key = LorkanPlus->WF->FindDockIniID(PC1->currentIndex());
    bool list = true, print = true, exp = true;
    switch (key) {
    case 5000: exp = false; break;
    case 5100:
    case 5200: list = false; break;
    default: break;
    }
    HTMLComboBox_dt->setEnabled(list);
    XiButton_print->setEnabled(print);
    XiButton_export->setEnabled(exp);
    if (!stat_odswiez[5]) {
        stat_kryteria.time_start = DTSelect1.DTStart;
        stat_kryteria.time_stop = DTSelect1.DTStop;
        stat_kryteria.time_as_str = DTSelect1.RangeAsStr();
        stat_kryteria.time_as_sec = int(DTSelect1.RangeAsSec());
        stat_odswiez[4] = true;
    }
    SendToWindow();
}

void TSTATYSTYKI_HOST::XiButton_printClick()
{
    if (Windows_Ready)
        LorkanPlus->WF->FMES_Send_Get_PControl(PC1, 2, 0);
}

void TSTATYSTYKI_HOST::XiButton_exportClick()
{
    if (Windows_Ready)
        LorkanPlus->WF->FMES_Send_Get_PControl(PC1, 3, 0);
}

void TSTATYSTYKI_HOST::XiButton_wdefaultClick()
{
    // showNormal comes first so that resize also takes effect on a maximised window. On a
    // 1920×1040 area the screen centre is (959,519) and the rect centre is (504,354), so the
    // window moves to (455,165).
    showNormal();
    resize(1010, 710);
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

void TSTATYSTYKI_HOST::XiButton_closeClick() { close(); }

void TSTATYSTYKI_HOST::XiButton1Click() {}

void TSTATYSTYKI_HOST::showEvent(QShowEvent* e)
{
    TFormBase::showEvent(e);
    // FormActivate runs on every show but acts only the first time, guarded by Nofirst.
    FormActivate();
}

void TSTATYSTYKI_HOST::FormActivate()
{
    if (Nofirst)
        return;
    Nofirst = true;
    LorkanPlus->WF->WindowPositionLoad(this, kIniKey);
}

void TSTATYSTYKI_HOST::done(int r)
{
    FormClose();
    TFormBase::done(r);
}

void TSTATYSTYKI_HOST::FormClose()
{
    // done may be reached more than once; the range, position and pages are handled only on the
    // first call.
    if (closed_)
        return;
    closed_ = true;
    DTSelect1.DTSave(kIniKey, 0);
    Windows_Ready = false;
    LorkanPlus->WF->WindowPositionSave(this, kIniKey);
    releasePages();
}

void TSTATYSTYKI_HOST::releasePages()
{
    Windows_Ready = false;
    // Undocking changes the current tab, and blocking the signals keeps PC1Change from messaging
    // pages that are leaving.
    const QSignalBlocker quiet(PC1);
    // Each page undocked makes the next tab current: hidden, none of them
    // shows, so none reads for the closing window.
    PC1->hide();
    TLN_WF& wf = *LorkanPlus->WF;
    for (int nr = kFirstPage; nr <= kLastPage; ++nr)
        wf.DWUnDock(nr);
    for (int nr = kFirstPage; nr <= kLastPage; ++nr)
        wf.Unregister(nr);
}
