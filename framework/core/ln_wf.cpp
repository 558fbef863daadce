/*
 * Keeps a table of numbered window slots, L[1..kSlots], each holding a form factory, a caption, an
 * INI key and some run-time state, and opens forms from it modally, non-modally or as tabs of a
 * page control. SimpleRegister fills a slot. The opening functions build the form through the
 * factory and put the slot number into its Tag, so WModalEnd, slotOf and the position functions
 * can find the slot from a bare widget. Modal forms live only during exec, while WShow and DWDock
 * keep theirs in aF until WDestroy or DWUnDock. The remaining members fill shared blocks (DSE,
 * ID_LIST, SSQLE) that the export dialog and the library editor read.
 */
#include "framework/core/ln_wf.h"

#include "framework/core/ds_export_form.h"
#include "framework/core/dll_params.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/ln_usr.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/htmlgrid.h"
#include "framework/dataui/xibutton.h"
#include "lrv_api/lrv_exports.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ini/meminifile.h"
#include "platform/report/printlibrary.h"
#include "platform/shell/clipboard.h"

#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QScreen>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <exception>
#include <memory>

namespace {

// Messages for the stop and note dialogs: an occupied or out-of-range slot in SimpleRegister, a
// key already in use, an unknown slot or a missing form class, and a second modal instance in one
// chain.
const QString kOccupiedSlot = QStringLiteral("próba zarejestrowania okna w zajetej pozycji listy ");
const QString kKeyTaken = QStringLiteral("próba zarejestrowania okna o istniejacym ID ");
const QString kUnregistered = QStringLiteral("próba otwarcia niezarejestrowanego okna ");
const QString kNested = QStringLiteral("Zbyt wiele kolejno otwartych okien");

// Dereferenced without a check, so LorkanPlus and its dialog service must exist before any refusal
// is reported.
TLN_Dialog& dialogs() { return *LorkanPlus->D; }

// Null when no local INI file is loaded; saving and loading positions then return at once.
TMemIniFile* localIni() { return LorkanPlus->CFG->A.AppLIniFile.get(); }

// Wayland clients cannot place their own windows, so the geometry code here only resizes there.
bool onWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

// Four comma-separated whole numbers left, top, right, bottom with right > left and
// bottom > top; false for any other text.
bool parseFormSize(const QString& text, QRect& rect)
{
    // Example "10, 20, 810, 620" gives v = {10, 20, 810, 620} after trimming, and a rectangle at
    // (10, 20) sized 800×600. Empty text splits into one part and fails.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return false;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return false;
    }
    // Zero or negative extents are rejected, so a damaged entry never produces an empty window.
    if (v[2] <= v[0] || v[3] <= v[1])
        return false;
    // A point and a size are used because QRect(topLeft, bottomRight) treats the corner as
    // inclusive and would make the window one pixel wider and taller.
    rect = QRect(QPoint(v[0], v[1]), QSize(v[2] - v[0], v[3] - v[1]));
    return true;
}

// Gives the INI FormState code. Minimised wins when several flags are set, and full screen counts
// as maximised.
int stateNumber(Qt::WindowStates s)
{
    if (s & Qt::WindowMinimized)
        return 1;
    if (s & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return 2;
    return 0;
}

// Drops only the three size states, so flags such as active survive when a window is set back to
// normal.
Qt::WindowStates withoutSizeStates(Qt::WindowStates s)
{
    return s & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
}

// Uses the primary screen when the widget has no screen yet; with no screen at all the window
// stays where it is.
void centreOnScreen(QWidget* w)
{
    const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect r = w->geometry();
    r.moveCenter(screen->availableGeometry().center());
    if (onWayland())
        w->resize(r.size());
    else
        w->setGeometry(r);
}

// Forms without the interface are left exactly as the factory made them.
void buildForm(TFormBase* form)
{
    if (auto* fi = dynamic_cast<ILN_WF_Form_Interface*>(form))
        fi->BuildForm();
}

// Why a call failed, for the debug output.
QString reasonOf(const std::exception_ptr& failure)
{
    // Rethrows the captured exception so its type can be tested. The database error is tried first
    // so that its own message is used.
    try {
        std::rethrow_exception(failure);
    } catch (const tdb::Error& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown exception");
    }
}

} // namespace

TLN_WF::TLN_WF() = default;

TLN_WF::~TLN_WF() = default;

// --- Registration --------------------------------------------------------------------

void TLN_WF::SimpleRegister(int nr, int w_id, const TFormClass& FC, const QString& aCaption, int d_width,
                            int d_height)
{
    // validSlot is tested first, so L[nr] is never indexed out of range; an out-of-range slot also
    // gets the occupied-slot message.
    if (!validSlot(nr) || L[nr].use) {
        dialogs().OK_Stop(kOccupiedSlot);
        return;
    }
    // Cleared and never-used slots hold key 0, so this scan also refuses key 0.
    for (int i = 1; i <= kSlots; ++i) {
        if (L[i].window_ini_id == w_id) {
            dialogs().OK_Stop(kKeyTaken);
            return;
        }
    }
    // Only these fields are written; run-time fields such as aF, MResult or ID_Out keep whatever
    // an earlier registration left.
    TWindowsArrayRecord& s = L[nr];
    s.use = true;
    s.aFormClass = FC;
    s.Caption = aCaption;
    s.window_ini_id = w_id;
    s.default_height = d_height;
    s.default_width = d_width;
}

void TLN_WF::UnregisterAll()
{
    // The form classes stay, and the opening functions test aFormClass rather than use, so a
    // cleared slot can still be opened. Resetting the key lets it be registered again.
    for (int i = 1; i <= kSlots; ++i) {
        L[i].use = false;
        L[i].window_ini_id = 0;
    }
}

void TLN_WF::Unregister(int nr)
{
    if (!validSlot(nr))
        return;
    L[nr].use = false;
    L[nr].window_ini_id = 0;
}

// --- Opening -------------------------------------------------------------------------

std::unique_ptr<TFormBase> TLN_WF::createForm(TWindowsArrayRecord& slot, int nr, QWidget* parent)
{
    // A null result from the factory becomes an exception, so no caller works on a null form. Tag
    // lets slotOf map the widget back to its slot.
    std::unique_ptr<TFormBase> form(slot.aFormClass(parent));
    if (!form)
        throw std::runtime_error("the form class created no form");
    form->Tag = nr;
    return form;
}

bool TLN_WF::WShowModal(int nr, int command_n1, int command_n2)
{
    if (!validSlot(nr)) {
        dialogs().OK_Stop(kUnregistered);
        return false;
    }
    TWindowsArrayRecord& s = L[nr];
    // Reset first, so a result left by an earlier run of this slot cannot make this call return
    // true.
    s.MResult = 0;
    // Above 0 only while an exec of this same slot is running further up the stack, for example
    // when a form reopens its own slot.
    if (s.licznik_instancji >= 1) {
        dialogs().OK_Note(kNested);
        return false;
    }
    if (!s.aFormClass) {
        dialogs().OK_Stop(kUnregistered);
        return false;
    }
    // Freed on every way out, an exception of BuildForm or CommandGetSet included.
    const std::unique_ptr<TFormBase> form = createForm(s, nr, TFormBase::activeParent());
    buildForm(form.get());
    // A first command of 0 means no command is sent.
    if (command_n1 != 0) {
        if (auto* fi = dynamic_cast<ILN_WF_Form_Interface*>(form.get()))
            fi->CommandGetSet(command_n1, command_n2);
    }
    if (!s.Caption.isEmpty())
        form->setWindowTitle(s.Caption);

    // The counter rises only around exec, so an exception in building leaves it unchanged. The
    // destructor lowers it on every exit from exec.
    struct InstanceCount {
        int& n;
        explicit InstanceCount(int& counter) : n(counter) { ++n; }
        ~InstanceCount() { --n; }
    } counted(s.licznik_instancji);
    // Runs a nested event loop, during which the form reports through WModalEnd; the return value
    // of exec itself is not used.
    form->exec();
    // Example: WModalEnd(form, 1) before closing gives true; closing from the title bar leaves 0
    // and gives false.
    return s.MResult > 0;
}

void TLN_WF::Mode_Select_set(int nr, int find_id, const QString& questions)
{
    if (!validSlot(nr))
        return;
    L[nr].ex_id_find = find_id;
    L[nr].Mode_Select = true;
    L[nr].Mode_Select_caption = questions;
}

void TLN_WF::Mode_Select_res(int nr)
{
    if (!validSlot(nr))
        return;
    L[nr].Mode_Select = false;
    L[nr].Mode_Select_caption.clear();
    L[nr].ex_id_find = 0;
}

int TLN_WF::WShowModalWithSelect(int nr, int find_id, const QString& questions, int command_n1, int command_n2)
{
    if (!validSlot(nr)) {
        dialogs().OK_Stop(kUnregistered);
        return 0;
    }
    // Set before the show so the form can read Mode_Select and ex_id_find while it builds itself,
    // for example through WC_SetSelectPanel.
    Mode_Select_set(nr, find_id, questions);
    // The destructor calls Mode_Select_res on every way out, exceptions included. It runs after
    // the return value is read, so ID_Out is taken first.
    struct SelectionState {
        TLN_WF& wf;
        int nr;
        ~SelectionState() { wf.Mode_Select_res(nr); }
    } cleared{*this, nr};
    // The boolean is ignored. ID_Out is not reset here, so a refused open, or a form that never
    // writes it, returns whatever value it already held.
    WShowModal(nr, command_n1, command_n2);
    return L[nr].ID_Out;
}

TWindowsArrayRecord* TLN_WF::slotOf(const QWidget* aF)
{
    // Null for widgets that are not TFormBase or whose Tag lies outside 1..kSlots.
    const auto* form = dynamic_cast<const TFormBase*>(aF);
    return form && validSlot(form->Tag) ? &L[form->Tag] : nullptr;
}

void TLN_WF::WModalEnd(QWidget* aF, int mr)
{
    // Widgets that do not belong to a slot are ignored.
    if (TWindowsArrayRecord* s = slotOf(aF))
        s->MResult = mr;
}

void TLN_WF::WShow(int nr)
{
    // A kept form is enough to show, even when the slot has no form class any more.
    if (!validSlot(nr) || (!L[nr].aF && !L[nr].aFormClass)) {
        dialogs().OK_Stop(kUnregistered);
        return;
    }
    TWindowsArrayRecord& s = L[nr];
    // The form is created only on the first call; later calls show the same instance. QPointer
    // turns null if the form is deleted elsewhere, and the next call then builds a new one.
    if (!s.aF) {
        // No parent: a kept form outlives the window it was opened from.
        std::unique_ptr<TFormBase> form = createForm(s, nr, nullptr);
        form->setWindowTitle(s.Caption);
        buildForm(form.get());
        // The slot takes ownership. With no Qt parent, the form is freed only by WDestroy or by
        // the form itself.
        s.aF = form.release();
    }
    s.aF->show();
}

void TLN_WF::WHide(int nr)
{
    if (validSlot(nr) && L[nr].aF)
        L[nr].aF->hide();
}

void TLN_WF::WDestroy(int nr)
{
    if (!validSlot(nr))
        return;
    // aF is null when nothing was shown or it was already destroyed, and deleting null does
    // nothing.
    delete L[nr].aF.data();
    L[nr].aF = nullptr;
}

// --- Docking -------------------------------------------------------------------------

void TLN_WF::DWDock(int nr, int ico, QTabWidget* pc, const QString& TabCaption, const richtext::IconList* images)
{
    if (!validSlot(nr)) {
        qDebug().noquote() << "DWDock" << nr << ": no such slot";
        return;
    }
    TWindowsArrayRecord& s = L[nr];
    // A slot docks at most once, so a second call adds no second tab.
    if (s.is_docked)
        return;
    std::unique_ptr<TFormBase> form;
    // Failures before the form is placed are caught here; reset frees a partly built form.
    try {
        if (!pc)
            throw std::runtime_error("no page control");
        if (!s.aFormClass)
            throw std::runtime_error("no form class");
        form = createForm(s, nr, nullptr);
        buildForm(form.get());
    } catch (...) {
        qDebug().noquote() << "DWDock" << nr << ":" << reasonOf(std::current_exception());
        form.reset();
        s.is_docked = false;
        s.aF = nullptr;
        return;
    }
    form->setWindowTitle(!TabCaption.isEmpty() ? TabCaption : s.Caption);

    // A tab sheet of its own, filled by the form.
    auto* sheet = new QWidget;
    // The object name and the ImageIndex property mark the sheet with its slot and picture entry.
    sheet->setObjectName(QStringLiteral("DockSheet%1").arg(nr));
    sheet->setProperty("ImageIndex", ico);
    auto* lay = new QVBoxLayout(sheet);
    lay->setContentsMargins(0, 0, 0, 0);
    // Qt::Widget turns the top-level form into a child, and the zero-margin layout makes it fill
    // the sheet.
    form->setParent(sheet, Qt::Widget);
    lay->addWidget(form.get());
    // TabIndex keeps the index from docking time and is not updated when earlier tabs are removed.
    const int index = pc->addTab(sheet, form->windowTitle());
    // An icon is set only when ico lies inside the list; otherwise the tab shows its caption
    // alone.
    if (images && ico >= 0 && ico < images->size())
        pc->setTabIcon(index, QIcon(images->at(ico)));
    form->show();
    // From here the sheet, held by the tab widget, owns the form as a child.
    s.aF = form.release();
    s.is_docked = true;
    s.TabIndex = index;
}

void TLN_WF::DWUnDock(int nr)
{
    if (!validSlot(nr) || !L[nr].is_docked)
        return;
    TWindowsArrayRecord& s = L[nr];
    if (TFormBase* form = s.aF) {
        // close runs the form's own closing handling before anything is deleted.
        form->close();
        QWidget* sheet = form->parentWidget();
        // Deleting the sheet frees the form as its child, and QTabWidget drops a page that is
        // destroyed. A form without a parent is deleted directly.
        delete (sheet ? sheet : static_cast<QWidget*>(form));
    }
    s.aF = nullptr;
    s.is_docked = false;
}

int TLN_WF::FindDockIniID(int actID) const
{
    // Slots that are not docked keep an old or the default tab index 0.
    for (int i = 1; i <= kSlots; ++i) {
        // use and is_docked are both required because TabIndex also holds stale values.
        if (L[i].use && L[i].is_docked && L[i].TabIndex == actID)
            return L[i].window_ini_id;
    }
    return 0;
}

// --- Messages ------------------------------------------------------------------------

int TLN_WF::FMES_Send_Get(QWidget* aForm, int aV1, int aV2)
{
    // Null and widgets without the interface both give -1.
    auto* fi = dynamic_cast<ILN_WF_Form_Interface*>(aForm);
    return fi ? fi->CommandGetSet(aV1, aV2) : -1;
}

int TLN_WF::FMES_Send_Get_nr(int nr, int aV1, int aV2)
{
    // Only forms kept by WShow or DWDock can be reached this way; modal forms are never stored.
    if (!validSlot(nr) || !L[nr].aF)
        return -1;
    return FMES_Send_Get(L[nr].aF, aV1, aV2);
}

int TLN_WF::FMES_Send_Get_PControl(QTabWidget* aPC, int aV1, int aV2)
{
    // Returns 0 rather than -1, so callers can tell a suppressed message from an unreachable form.
    if (lock_message)
        return 0;
    QWidget* page = aPC ? aPC->currentWidget() : nullptr;
    if (!page)
        return -1;
    // The page's first control, or the page itself when it is the form.
    const QList<QWidget*> controls = page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // On a DWDock sheet the layout is not a widget, so the form is the sheet's first direct child.
    // value(0) gives null for a page with no children.
    QWidget* first = dynamic_cast<TFormBase*>(page) ? page : controls.value(0);
    return first ? FMES_Send_Get(first, aV1, aV2) : -1;
}

// --- Window positions ----------------------------------------------------------------

QString TLN_WF::positionSection(QWidget* aF, const QString& ex_inikey)
{
    // An explicit key applies even when positions are disabled for the slot or for every window.
    if (!ex_inikey.isEmpty())
        return ex_inikey;
    TWindowsArrayRecord* s = slotOf(aF);
    if (!s || s->window_position_disable || global_window_position_disable)
        return QString();
    // Example: key 1205 gives section "1205".
    return QString::number(s->window_ini_id);
}

void TLN_WF::WindowPositionSave(QWidget* aF, const QString& ex_inikey)
{
    TMemIniFile* ini = localIni();
    const QString section = aF ? positionSection(aF, ex_inikey) : QString();
    if (!ini || section.isEmpty())
        return;
    // normalGeometry keeps the restored rectangle of a maximised window, so reopening gives the
    // bounds it had before maximising. It is empty for child widgets, and geometry is used
    // instead.
    QRect r = aF->normalGeometry();
    if (!r.isValid())
        r = aF->geometry();
    // Right is written as left + width, which parseFormSize expects: 800×600 at (10, 20) is stored
    // as "10,20,810,620".
    ini->writeString(section, QStringLiteral("FormSize"),
                     QStringLiteral("%1,%2,%3,%4")
                         .arg(r.left())
                         .arg(r.top())
                         .arg(r.left() + r.width())
                         .arg(r.top() + r.height()));
    ini->writeInteger(section, QStringLiteral("FormState"), stateNumber(aF->windowState()));
    // updateFile writes to disk at once, so positions are not lost if the program ends abruptly.
    if (!ini->updateFile())
        qDebug().noquote() << "WindowPositionSave:" << ini->fileName() << ini->errorString();
}

void TLN_WF::WindowPositionLoad(QWidget* aF, const QString& ex_inikey)
{
    TMemIniFile* ini = localIni();
    const QString section = aF ? positionSection(aF, ex_inikey) : QString();
    if (!ini || section.isEmpty())
        return;
    QRect r;
    const bool sized = parseFormSize(ini->readString(section, QStringLiteral("FormSize")), r);
    // State 1 (minimised) is not restored; such a window opens normal.
    const bool maximised = ini->readInteger(section, QStringLiteral("FormState"), 0) == 2;
    // Size states are cleared first so the geometry applies to the normal window, not to a
    // maximised one.
    const Qt::WindowStates normal = withoutSizeStates(aF->windowState());
    aF->setWindowState(normal);
    if (sized) {
        if (onWayland())
            aF->resize(r.size());
        else
            aF->setGeometry(r);
    }
    // Maximising after the geometry is set means un-maximising returns to the saved rectangle.
    if (maximised)
        aF->setWindowState(normal | Qt::WindowMaximized);
}

void TLN_WF::WindowPositionRestore(QWidget* aF)
{
    if (!aF)
        return;
    // Leaves maximised or minimised state first, so the resize takes effect.
    aF->setWindowState(withoutSizeStates(aF->windowState()));
    if (const TWindowsArrayRecord* s = slotOf(aF)) {
        // A default of 0 or less keeps the current extent; widgets that belong to no slot keep
        // their size and are only centred.
        aF->resize(s->default_width > 0 ? s->default_width : aF->width(),
                   s->default_height > 0 ? s->default_height : aF->height());
    }
    centreOnScreen(aF);
}

// --- Selection list ------------------------------------------------------------------

void TLN_WF::GetIdToIDList(tdb::DataSet& DS, const QString& L_field, bool no_test)
{
    // Cleared first, so a closed data set also leaves an empty, unused list.
    ID_LIST.t_id.clear();
    ID_LIST.count = 0;
    ID_LIST.use = false;
    try {
        if (!DS.isOpen())
            return;
        DS.fetchAll();
        const int idCol = DS.fieldIndex(QStringLiteral("ID"));
        // With no_test the flag column is never looked up, so L_field may be empty.
        const int flagCol = no_test ? -1 : DS.fieldIndex(L_field);
        if (idCol < 0 || (!no_test && flagCol < 0))
            throw std::runtime_error("no such column");
        QList<int> ids;
        for (int r = 0; r < DS.rowCount(); ++r) {
            // Example: rows (ID 5, flag 1), (ID 7, flag 0) and (ID 9, flag 2) give t_id {5, 9},
            // count 2, use true.
            if (no_test || DS.field(r, flagCol).asInt() != 0)
                ids << DS.field(r, idCol).asInt();
        }
        ID_LIST.t_id = ids;
        ID_LIST.count = int(ids.size());
        ID_LIST.use = ID_LIST.count > 0;
        // Only a non-empty set moves the cursor.
        if (DS.rowCount() > 0)
            DS.setCurrentRow(DS.rowCount() - 1);
    } catch (...) {
        // Any failure, a missing column included, resets all three fields together.
        ID_LIST.t_id.clear();
        ID_LIST.count = 0;
        ID_LIST.use = false;
    }
}

// --- Window dressing -----------------------------------------------------------------

void TLN_WF::WC_SetCaptions(int nr, QWidget* aF, QLabel* aHeader)
{
    if (!validSlot(nr))
        return;
    const TWindowsArrayRecord& s = L[nr];
    if (aF)
        aF->setWindowTitle(s.Caption);
    // The header falls back to Caption when CaptionEX is empty.
    if (aHeader)
        aHeader->setText(!s.CaptionEX.isEmpty() ? s.CaptionEX : s.Caption);
}

void TLN_WF::WC_SetSelectPanel(int nr, QWidget* aPanel, QLabel* aLabel)
{
    if (!validSlot(nr))
        return;
    // Mode_Select is set only while WShowModalWithSelect runs, so the panel shows only during a
    // selection.
    if (aPanel)
        aPanel->setVisible(L[nr].Mode_Select);
    if (aLabel)
        aLabel->setText(L[nr].Mode_Select_caption);
}

void TLN_WF::WC_MenuButton(TXiButton* b, QWidget* pc, int idx_v, int idx_nv)
{
    if (!pc)
        return;
    // isHidden reads the widget's own flag, so the toggle works even while the parent is not
    // shown. The button picture is chosen after the toggle.
    pc->setVisible(pc->isHidden());
    if (b)
        b->setImageIndex(pc->isHidden() ? idx_nv : idx_v);
}

void TLN_WF::WC_VGrid(THtmlGrid* sg, const QString& aTitle)
{
    if (!sg)
        return;
    // Cells never show the selection: the current row only tells command 3 what to copy.
    sg->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // A minimum of 1 allows rows thinner than the default height of 18.
    sg->verticalHeader()->setMinimumSectionSize(1);
    sg->verticalHeader()->setDefaultSectionSize(18);
    sg->horizontalHeader()->hide();
    sg->verticalHeader()->hide();
    sg->setSelectionMode(QAbstractItemView::SingleSelection);
    sg->setBands(true, richtext::fromBgr(0xF7E3DB));
    sg->setClipboardShortcuts(true);
    THtmlGrid::PrintSettings print;
    print.title = aTitle;
    print.borders = false;
    print.centered = false;
    print.leftMargin = 10;
    sg->setPrintSettings(print);
    // The card always has 100 rows, and callers fill the ones they need.
    sg->setRowCount(100);
}

void TLN_WF::WC_VGridMenu(THtmlGrid* sg, int command)
{
    if (!sg)
        return;
    switch (command) {
    case 1: {
        // Without a print library, command 1 does nothing.
        const report::PrintLibrary* lib = report::printLibrary();
        if (!lib)
            break;
        // Adjusts Qt's preview dialog before it is shown.
        const auto prepare = [](QDialog* preview) {
            preview->setWindowTitle(QStringLiteral("Podgląd"));
            // Qt's own actions where it names them; a closing action of ours.
            const auto rename = [preview](const char* qtText, const QString& text) {
                // Actions are found by the text Qt shows under the current translation, so
                // renaming works in any language Qt is translated into.
                const QString shown = QCoreApplication::translate("QPrintPreviewDialog", qtText);
                for (QAction* a : preview->findChildren<QAction*>()) {
                    if (a->text() == shown) {
                        a->setText(text);
                        a->setToolTip(text);
                    }
                }
            };
            rename("Previous page", QStringLiteral("Previous"));
            rename("Next page", QStringLiteral("Next"));
            rename("Print", QStringLiteral("Drukuj"));
            if (QToolBar* bar = preview->findChild<QToolBar*>()) {
                // Added to the first toolbar found; reject closes the preview without printing.
                QAction* close = bar->addAction(QStringLiteral("Zamknij"));
                close->setObjectName(QStringLiteral("closeAction"));
                QObject::connect(close, &QAction::triggered, preview, &QDialog::reject);
            }
            preview->resize(600, 600);
            centreOnScreen(preview);
        };
        // The preview calls the painter lambda whenever it renders, and the grid paints itself
        // onto the paged device.
        lib->printPreview(sg->window(), sg, prepare, [sg](QPagedPaintDevice* p) { sg->print(p); });
        break;
    }
    case 2:
        // Copies the whole card as plain text.
        shell::setClipboardText(sg->plainTextAll());
        break;
    case 3:
        // currentRow is -1 when no row is current; column 1 holds the value.
        if (sg->currentRow() >= 0)
            shell::setClipboardText(sg->plainText(sg->currentRow(), 1));
        break;
    default:
        break;
    }
}

void TLN_WF::WC_StatusBarCreate(TOfficeStatusBar* sb)
{
    if (!sb)
        return;
    // Closes the bold tag and adds spacing. The user and profile names are escaped so their
    // characters are not read as HTML.
    const QString tail = QStringLiteral("</b>&nbsp;&nbsp;&nbsp;&nbsp;");
    sb->clearPanels();
    sb->setPanelText(sb->addPanel(psHTML, false, 0), QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp; Zalogowany <b> ")
                                                          + richtext::escape(LorkanPlus->USR->CU.user2) + tail);
    sb->setPanelText(sb->addPanel(psHTML, false, 0), QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp; Profil <b> ")
                                                          + richtext::escape(LorkanPlus->CFG->CS.profil_c_name)
                                                          + tail);
}

int TLN_WF::WC_StatusBarAdd(TOfficeStatusBar* sb, TStatusPanelStyle styl, bool dark, int pwidth)
{
    // -1 when there is no bar.
    return sb ? sb->addPanel(styl, dark, pwidth) : -1;
}

// --- Export list ---------------------------------------------------------------------

void TLN_WF::setExportField(int& idx, const QString& aField, const QString& aLabel, uint8_t mode)
{
    // Past the last entry nothing is written and idx stays, so c_fields never
    // counts more entries than exist.
    if (idx < 0 || idx >= TDS_Export_set::kFields)
        return;
    // Example: idx 0 and three calls fill entries 0, 1 and 2 and leave idx 3, which is the count
    // of entries used.
    TDS_Export_set_field& f = DSE.f[idx];
    f.field = aField;
    f.flabel = aLabel;
    f.mode = mode;
    ++idx;
}

void TLN_WF::DSE_SetString(int& idx, const QString& aField, const QString& aLabel)
{
    // Modes 0, 1 and 2 here and below match TDS_Export_set_field::mode.
    setExportField(idx, aField, aLabel, 0);
}

void TLN_WF::DSE_SetInteger(int& idx, const QString& aField, const QString& aLabel)
{
    setExportField(idx, aField, aLabel, 1);
}

void TLN_WF::DSE_SetFloat(int& idx, const QString& aField, const QString& aLabel)
{
    setExportField(idx, aField, aLabel, 2);
}

// --- Library record editor -----------------------------------------------------------

void TLN_WF::SSQLEdit_reset()
{
    // Call before the SSQLEdit_Add_* functions: they write only field, name, mode and their own
    // extras, and rely on the defaults set here.
    SSQLE.table.clear();
    SSQLE.Master_id = 0;
    SSQLE.Mode = 0;
    SSQLE.MemoName.clear();
    SSQLE.MemoField.clear();
    SSQLE.aCaption.clear();
    // Entry 0 of ME is neither reset nor sent to the editor.
    for (int k = 1; k <= TSimpleSQLEdit::kFields; ++k) {
        TSimpleSQLEdit_r& e = SSQLE.ME[k];
        e.aName.clear();
        e.aField.clear();
        e.Mode = 0;
        e.B_Yes = QStringLiteral("Tak");
        e.b_No = QStringLiteral("Nie");
        e.fLength = 0;
        e.dt_d = false;
    }
}

// Numbers outside 1..kFields give null, so the callers write nothing.
TSimpleSQLEdit_r* TLN_WF::editorField(int nr, const QString& aField, const QString& aName, int64_t mode)
{
    if (nr < 1 || nr > TSimpleSQLEdit::kFields)
        return nullptr;
    TSimpleSQLEdit_r& e = SSQLE.ME[nr];
    e.aField = aField;
    e.aName = aName;
    e.Mode = mode;
    return &e;
}

void TLN_WF::SSQLEdit_Add_Str(int nr, const QString& aField, const QString& aName, int fLenght)
{
    if (TSimpleSQLEdit_r* e = editorField(nr, aField, aName, 0))
        e->fLength = fLenght;
}

void TLN_WF::SSQLEdit_Add_Bool(int nr, const QString& aField, const QString& aName, const QString& t_yes,
                               const QString& t_no)
{
    if (TSimpleSQLEdit_r* e = editorField(nr, aField, aName, 1)) {
        e->B_Yes = t_yes;
        e->b_No = t_no;
    }
}

void TLN_WF::SSQLEdit_Add_DT(int nr, bool useTime, const QString& aField, const QString& aName, bool not_null,
                             bool dt_mode)
{
    // Example: useTime true gives mode 2, false gives 3 (date only).
    if (TSimpleSQLEdit_r* e = editorField(nr, aField, aName, useTime ? 2 : 3)) {
        e->dt_d = dt_mode;
        e->not_null = not_null;
    }
}

void TLN_WF::SSQLEdit_Add_Memo(const QString& aField, const QString& aName)
{
    SSQLE.MemoField = aField;
    SSQLE.MemoName = aName;
}

TSimpleSQLEditCall TLN_WF::SSQLEditParams(int mode, int idd, int master_id, const QString& aTable,
                                          const QString& aCaption, const QString& MasterIdField) const
{
    TSimpleSQLEditCall call;
    InitDLLParamsEx(call.p);
    // Each text is converted to UTF-8 and kept in call.texts, so the pointers stored in p.s refer
    // to data the returned record carries; use them only while that record exists.
    auto text = [&call](const QString& s) {
        call.texts << s.toUtf8();
        return call.texts.last().constData();
    };
    call.p.i[0] = idd;
    call.p.i[1] = mode;
    call.p.i[2] = master_id;
    call.p.s[1] = text(aTable);
    // Mode 1 sends an empty master column.
    call.p.s[2] = text(mode == 1 ? QString() : MasterIdField);
    call.p.s[3] = text(SSQLE.MemoName);
    call.p.s[4] = text(SSQLE.MemoField);
    call.p.s[5] = text(aCaption);
    for (int k = 1; k <= TSimpleSQLEdit::kFields; ++k) {
        const TSimpleSQLEdit_r& e = SSQLE.ME[k];
        // Example: k = 2 fills s[20..23], i[20], i[21], b[20] and b[21].
        call.p.s[10 * k] = text(e.aName);
        call.p.s[10 * k + 1] = text(e.aField);
        call.p.s[10 * k + 2] = text(e.B_Yes);
        call.p.s[10 * k + 3] = text(e.b_No);
        // The 64-bit mode is narrowed to the record's 32-bit integer.
        call.p.i[10 * k] = int32_t(e.Mode);
        call.p.i[10 * k + 1] = e.fLength;
        call.p.b[10 * k] = e.not_null;
        call.p.b[10 * k + 1] = e.dt_d;
    }
    return call;
}

int TLN_WF::SSQLEdit(int mode, int idd, int master_id, const QString& aTable, const QString& aCaption,
                     const QString& MasterIdField)
{
    const TSimpleSQLEditCall call = SSQLEditParams(mode, idd, master_id, aTable, aCaption, MasterIdField);
    // With no database the editor is not opened and 0 is returned, the same value as a cancel.
    const tdb::Database* db = LorkanPlus->CFG->DB.BaseDataBase;
    return db ? SimpleSQLEditor(db->attachment(), call.p) : 0;
}

void TLN_WF::DS_Exporter()
{
    // A stack form shown with exec: it reads DSE while open and is destroyed on return.
    TDS_Export_form form(QApplication::activeWindow());
    form.exec();
}
