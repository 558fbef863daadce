/*
 * Builds and runs the program settings dialog: a column of buttons picks one of five pages of a
 * tab widget. The shared settings are described by bindings, each pairing an INI section and key
 * with a control, a getter and a loader. FormCreate loads the shared text once, fills the controls
 * and remembers each value, and OK saves only the keys whose value differs, through
 * Ttd_set::ChangeSettings. Local settings come from the configuration's local INI on the first
 * show and are written back on OK. The resources folder goes to the server INI only when it was
 * edited.
 */
#include "app/shell/utd_setup_form.h"
#include "framework/dataui/numberspin.h"

#include "app/shell/utd_fo.h"
#include "app/shell/utd_set.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/ln_usr.h"
#include "framework/core/lnconfig.h"
#include "framework/core/lninifile.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/vsys.h"
#include "platform/ini/meminifile.h"
#include "platform/richtext/richtext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Shown when the shared text could not be read; the read error is appended after the last break.
const QString kReadFailed = QStringLiteral("Nie można odczytać ustawień programu z bazy danych.<br>"
                                           "Ustawienia wspólne nie zostaną zapisane.<br>");
const QString kNotSaved = QStringLiteral("Nie zapisano ustawień programu.<br>");
// The same marker that HTMLabel1 explains, put in front of each local control by localRow.
const QString kUlMark = QStringLiteral("<FONT color=\"#0000FF\"><b> UL</b></FONT>");

// No null check: the program object and its configuration must exist whenever the dialog runs.
TLNConfig& cfg() { return *LorkanPlus->CFG; }

// User texts and error messages are escaped so that the message boxes, which show markup, do not
// read them as tags.
QString esc(const QString& s) { return richtext::escape(s); }

QLabel* htmlLabel(const QString& markup, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::RichText);
    l->setText(richtext::toQt(markup));
    return l;
}

// A control of this copy of the program only, marked "UL" at its left.
QHBoxLayout* localRow(QWidget* control, QWidget* page)
{
    auto* row = new QHBoxLayout;
    auto* mark = htmlLabel(kUlMark, page);
    // A fixed width makes the controls of all marked rows start at the same x.
    mark->setFixedWidth(24);
    row->addWidget(mark);
    row->addWidget(control, 1);
    return row;
}

QLabel* caption(const QString& text, QWidget* page)
{
    auto* l = new QLabel(text, page);
    return l;
}

QWidget* newPage(QTabWidget* pages, const char* name, QVBoxLayout** lay)
{
    auto* page = new QWidget;
    page->setObjectName(QLatin1String(name));
    *lay = new QVBoxLayout(page);
    // Pages are appended in call order and get no tab text. A page's index is therefore its
    // creation order, which the buttons' tag relies on.
    pages->addTab(page, QString());
    return page;
}

// Booleans become "1" or "0", so a check box left alone gives the same text as the one remembered
// at load.
QString boolText(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

QString writeFailed(const QString& file, const QString& reason)
{
    // Both the file name and the reason are escaped, because the collected failures are shown as
    // markup.
    return QStringLiteral("Nie można zapisać pliku ") + esc(file) + QStringLiteral("<br>") + esc(reason);
}

} // namespace

TTD_Setup_Form::TTD_Setup_Form(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TD_Setup_Form"));
    setWindowTitle(QStringLiteral("Ustawienia programu"));
    // build must come first, because bind captures the controls it creates; FormCreate then loads
    // values through those bindings.
    build();
    bind();
    FormCreate();
}

TTD_Setup_Form::~TTD_Setup_Form() = default;

// --- Building ----------------------------------------------------------------

void TTD_Setup_Form::build()
{
    resize(760, 460);
    // Buttons get a minimum height of 30 here; the page column and the OK row raise it or set
    // widths afterwards.
    const auto button = [this](QWidget* parent, const char* name, const QString& text) {
        auto* b = new TXiButton(parent);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setMinimumHeight(30);
        return b;
    };
    const auto edit = [](QWidget* parent, const char* name) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    const auto check = [](QWidget* parent, const char* name, const QString& text) {
        auto* c = new QCheckBox(text, parent);
        c->setObjectName(QLatin1String(name));
        return c;
    };

    auto* root = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    root->addLayout(body, 1);

    // The column of page buttons and the note on local settings.
    auto* column = new QVBoxLayout;
    body->addLayout(column);
    XiButton1 = button(this, "XiButton1", QStringLiteral("Nazwa firmy, stopka"));
    XiButton2 = button(this, "XiButton2", QStringLiteral("Personel, uprawnienia"));
    XiButton3 = button(this, "XiButton3", QStringLiteral("Zasoby"));
    XiButton4 = button(this, "XiButton4", QStringLiteral("Czesci, harmonogram"));
    XiButton5 = button(this, "XiButton5", QStringLiteral("Różne"));
    int tag = 0;
    for (TXiButton* b : {XiButton1, XiButton2, XiButton3, XiButton4, XiButton5}) {
        // The tag is the index of the page the button shows: 0 for XiButton1 up to 4 for
        // XiButton5, matching the order in which the pages are added below.
        b->setProperty("tag", tag++);
        b->setMinimumWidth(200);
        b->setMinimumHeight(40);
        column->addWidget(b);
        // b is captured by value, so each handler gets its own button.
        connect(b, &QAbstractButton::clicked, this, [this, b] { PageButtonClick(b); });
    }
    column->addStretch(1);
    HTMLabel1 = htmlLabel(QStringLiteral("Ustawienia oznaczone symbolem <FONT color=\"#0000FF\"><b> UL</b></FONT> "
                                         "<br>są ustawieniami lokalnymi i dotyczą tej kopii programu"),
                          this);
    HTMLabel1->setObjectName(QStringLiteral("HTMLabel1"));
    HTMLabel1->setWordWrap(true);
    HTMLabel1->setMaximumWidth(200);
    column->addWidget(HTMLabel1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    body->addWidget(PageControl1, 1);
    QVBoxLayout* lay = nullptr;

    // Page 0: company names and the report footer.
    QWidget* p = newPage(PageControl1, "TabSheet1", &lay);
    lay->addWidget(caption(QStringLiteral("Nazwa firmy"), p));
    lay->addWidget(Edit_fn1 = edit(p, "Edit_fn1"));
    lay->addSpacing(8);
    lay->addWidget(caption(QStringLiteral("Nazwa firmy w 3 wierszach dla generatora dokumentów"), p));
    lay->addWidget(Edit_fsn1 = edit(p, "Edit_fsn1"));
    lay->addWidget(Edit_fsn2 = edit(p, "Edit_fsn2"));
    lay->addWidget(Edit_fsn3 = edit(p, "Edit_fsn3"));
    lay->addSpacing(8);
    lay->addWidget(caption(QStringLiteral("Stopka"), p));
    lay->addWidget(Edit_stopka1 = edit(p, "Edit_stopka1"));
    lay->addStretch(1);

    // Page 1: users and login.
    p = newPage(PageControl1, "TabSheet2", &lay);
    XiButton_personel = button(p, "XiButton_personel", QStringLiteral("Personel (lista, uprawnienia etc)"));
    auto* personelRow = new QHBoxLayout;
    personelRow->addWidget(XiButton_personel);
    personelRow->addStretch(1);
    lay->addLayout(personelRow);
    lay->addSpacing(8);
    CheckBox_al = check(p, "CheckBox_al", QStringLiteral("Automatyczne logowanie zapamiętanym hasłem"));
    lay->addLayout(localRow(CheckBox_al, p));
    Label_al = new QLabel(QStringLiteral("Tylko na komputerze, z którego korzysta jedna osoba: program zaloguje "
                                         "ją przy starcie bez pytania o hasło. Hasło zapamiętuje przycisk obok."),
                          p);
    Label_al->setObjectName(QStringLiteral("Label_al"));
    Label_al->setWordWrap(true);
    XiButton_haslo = button(p, "XiButton_haslo", QStringLiteral("wprowadź hasło "));
    auto* alRow = new QHBoxLayout;
    // The 30-pixel indent puts Label_al and XiButton_haslo under the check box they belong to.
    alRow->addSpacing(30);
    alRow->addWidget(Label_al, 1);
    alRow->addWidget(XiButton_haslo);
    lay->addLayout(alRow);
    lay->addSpacing(8);
    CheckBox_close_afl = check(p, "CheckBox_close_afl", QStringLiteral("Po podaniu błędnego hasła nie zamykaj programu"));
    lay->addLayout(localRow(CheckBox_close_afl, p));
    lay->addSpacing(8);
    // No UL marker: bind ties this box to the shared key [ha] ha_out, so the setting applies to
    // every workstation.
    CheckBox6 = check(p, "CheckBox6", QStringLiteral("Zablokuj hasło awaryjne"));
    auto* haRow = new QHBoxLayout;
    haRow->addSpacing(30);
    haRow->addWidget(CheckBox6, 1);
    lay->addLayout(haRow);
    lay->addStretch(1);

    // Page 2: the resources folder.
    p = newPage(PageControl1, "TabSheet3", &lay);
    // Marked local because the folder is written to serwer.ini, not to the shared text.
    lay->addLayout(localRow(caption(QStringLiteral("Scieżka ( dyskowa lub sieciowa) do katalogu zadoby"), p), p));
    auto* folderRow = new QHBoxLayout;
    folderRow->addSpacing(30);
    folderRow->addWidget(Edit_folder = edit(p, "Edit_folder"), 1);
    XiButton_folder = button(p, "XiButton_folder", QStringLiteral("..."));
    // The button helper's minimum height is removed so the small browse button can follow the
    // edit's height.
    XiButton_folder->setMinimumHeight(0);
    XiButton_folder->setFixedWidth(30);
    folderRow->addWidget(XiButton_folder);
    lay->addLayout(folderRow);
    lay->addSpacing(8);
    CheckBox_zasoby_off = check(p, "CheckBox_zasoby_off", QStringLiteral("Wyłącz rejestr zasobów w tej kopii programu "));
    lay->addLayout(localRow(CheckBox_zasoby_off, p));
    lay->addStretch(1);

    // Page 3: spare-part prices and the urgent list.
    p = newPage(PageControl1, "TabSheet4", &lay);
    lay->addWidget(caption(QStringLiteral("Cena1 przyrostek (np waluta)"), p));
    lay->addWidget(Edit_c1p = edit(p, "Edit_c1p"));
    lay->addWidget(caption(QStringLiteral("Cena2 przyrostek (np waluta)"), p));
    lay->addWidget(Edit_c2p = edit(p, "Edit_c2p"));
    lay->addWidget(caption(QStringLiteral("Nazwa dla 2 ceny"), p));
    lay->addWidget(Edit_c2n = edit(p, "Edit_c2n"));
    lay->addWidget(CheckBox_ukryj_c2 = check(p, "CheckBox_ukryj_c2", QStringLiteral("Ukryj cenę 2")));
    lay->addWidget(CheckBox_usec = check(p, "CheckBox_usec",
                                         QStringLiteral("Udostępnij przelicznik dla ceny 2 podczas edycji")));
    auto* convRow = new QHBoxLayout;
    convRow->addWidget(caption(QStringLiteral("Przelicznik"), p));
    Edit_przelicznik = new TDecimalSpin(p);
    Edit_przelicznik->setObjectName(QStringLiteral("Edit_przelicznik"));
    Edit_przelicznik->setDecimals(4);
    Edit_przelicznik->setSingleStep(0.1);
    // The range starts at 0.0001, so 0 cannot be entered as the converter.
    Edit_przelicznik->setRange(0.0001, 999999.9999);
    Edit_przelicznik->setMinimumWidth(120);
    convRow->addWidget(Edit_przelicznik);
    ComboBox_przelicznik_op = new QComboBox(p);
    ComboBox_przelicznik_op->setObjectName(QStringLiteral("ComboBox_przelicznik_op"));
    // The item index is what gets stored: 0 for "x", 1 for "/".
    ComboBox_przelicznik_op->addItems({QStringLiteral("x"), QStringLiteral("/")});
    convRow->addWidget(ComboBox_przelicznik_op);
    convRow->addStretch(1);
    lay->addLayout(convRow);
    lay->addSpacing(8);
    auto* daysRow = new QHBoxLayout;
    daysRow->addWidget(caption(QStringLiteral("Ilość dni dla  listy pilnych zadań (alarmów)"), p));
    SpinEdit_dni = new TWholeSpin(p);
    SpinEdit_dni->setObjectName(QStringLiteral("SpinEdit_dni"));
    SpinEdit_dni->setRange(0, 9999);
    daysRow->addWidget(SpinEdit_dni);
    daysRow->addStretch(1);
    lay->addLayout(daysRow);
    lay->addStretch(1);

    // Page 4: files and ViveVeru.
    p = newPage(PageControl1, "TabSheet5", &lay);
    ListBox_serwer = new QListWidget(p);
    ListBox_serwer->setObjectName(QStringLiteral("ListBox_serwer"));
    ListBox_serwer->addItem(QStringLiteral("serwer.ini"));
    ListBox_serwer->setToolTip(QStringLiteral("edytor pliku serwer.ini"));
    // The height fits exactly one row plus the frame, since the list holds only the serwer.ini
    // entry.
    ListBox_serwer->setFixedHeight(ListBox_serwer->sizeHintForRow(0) + 2 * ListBox_serwer->frameWidth() + 4);
    lay->addLayout(localRow(ListBox_serwer, p));
    Label_setini = new QLabel(p);
    Label_setini->setObjectName(QStringLiteral("Label_setini"));
    // Selectable, so the shown path can be copied.
    Label_setini->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lay->addWidget(Label_setini);
    lay->addSpacing(8);
    XiButton_viveveru = button(p, "XiButton_viveveru", QStringLiteral("ViveVeru w trybie administracyjnym"));
    auto* vvRow = new QHBoxLayout;
    vvRow->addWidget(XiButton_viveveru);
    vvRow->addStretch(1);
    lay->addLayout(vvRow);
    lay->addSpacing(8);
    CheckBox_testMM = check(p, "CheckBox_testMM", QStringLiteral("Co                       minut sprawdzaj pocztę ViveVeru"));
    // The minutes sit in the gap of the check box's caption.
    SpinEdit_testMMTime = new TWholeSpin(CheckBox_testMM);
    SpinEdit_testMMTime->setObjectName(QStringLiteral("SpinEdit_testMMTime"));
    // The minimum of 5 matches the default that FormActivate reads when the key is missing.
    SpinEdit_testMMTime->setRange(5, 9999);
    // The check box is made at least as tall as the spin box, so the spin box, centred vertically
    // by eventFilter, is not clipped.
    CheckBox_testMM->setMinimumHeight(SpinEdit_testMMTime->sizeHint().height());
    // The filter places the spin box again each time the check box is resized or shown.
    CheckBox_testMM->installEventFilter(this);
    lay->addLayout(localRow(CheckBox_testMM, p));
    lay->addStretch(1);

    // OK / cancel.
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    XiButton_yes = button(this, "XiButton_yes", QStringLiteral("OK"));
    XiButton_no = button(this, "XiButton_no", QStringLiteral("Anuluj"));
    for (TXiButton* b : {XiButton_yes, XiButton_no}) {
        b->setMinimumWidth(110);
        bottom->addWidget(b);
    }
    XiButton_yes->setDefault(true);
    XiButton_no->setCancel(true);
    root->addLayout(bottom);

    // Neither read nor saved: they must not look as if they did something.
    CheckBox_ukryj_c2->setEnabled(false);
    CheckBox_zasoby_off->setEnabled(false);

    // toggled also fires when code calls setChecked, which is why CheckBox6Click checks no_set.
    connect(CheckBox6, &QCheckBox::toggled, this, &TTD_Setup_Form::CheckBox6Click);
    connect(XiButton_folder, &QAbstractButton::clicked, this, &TTD_Setup_Form::FolderButtonClick);
    connect(ListBox_serwer, &QListWidget::itemActivated, this, &TTD_Setup_Form::SerwerIniDblClick);
    // The user list, password and ViveVeru buttons act at once, independent of OK and cancel.
    connect(XiButton_personel, &QAbstractButton::clicked, this,
            [] { LorkanPlus->USR->UsersList(QStringLiteral("Lista użytkownikow"), true); });
    connect(XiButton_haslo, &QAbstractButton::clicked, this, [] { LorkanPlus->USR->AutoLoginSet(); });
    connect(XiButton_viveveru, &QAbstractButton::clicked, this, [] { TD_FO->ViveVeru(true); });
    connect(XiButton_yes, &QAbstractButton::clicked, this, &TTD_Setup_Form::XiButton_yesClick);
    connect(XiButton_no, &QAbstractButton::clicked, this, &TTD_Setup_Form::XiButton_noClick);
}

void TTD_Setup_Form::bind()
{
    const auto text = [this](const char* section, const char* key, QLineEdit* e) {
        // Text bindings store trimmed text: spaces around a value are never saved, and an edit
        // that only adds spaces around it counts as unchanged.
        bindings_.append({QLatin1String(section), QLatin1String(key), e, [e] { return e->text().trimmed(); },
                          [e, section, key](const TMemIniFile& ini) {
                              e->setText(ini.readString(QLatin1String(section), QLatin1String(key)));
                          }, {}});
    };
    const auto flag = [this](const char* section, const char* key, QCheckBox* c, bool def) {
        bindings_.append({QLatin1String(section), QLatin1String(key), c, [c] { return boolText(c->isChecked()); },
                          [c, section, key, def](const TMemIniFile& ini) {
                              c->setChecked(ini.readBool(QLatin1String(section), QLatin1String(key), def));
                          }, {}});
    };
    text("names", "fn1", Edit_fn1);
    text("names", "fsn1", Edit_fsn1);
    text("names", "fsn2", Edit_fsn2);
    text("names", "fsn3", Edit_fsn3);
    text("names", "stopka1", Edit_stopka1);
    text("czesci", "c1p", Edit_c1p);
    text("czesci", "c2p", Edit_c2p);
    text("czesci", "c2n", Edit_c2n);
    QDoubleSpinBox* conv = Edit_przelicznik;
    bindings_.append({QStringLiteral("czesci"), QStringLiteral("przelicznik"), conv,
                      [conv] { return QString::number(conv->value(), 'g', 15); },
                      [conv](const TMemIniFile& ini) {
                          conv->setValue(ini.readFloat(QStringLiteral("czesci"), QStringLiteral("przelicznik"), 1.0));
                      }, {}});
    flag("czesci", "usec", CheckBox_usec, true);
    QComboBox* op = ComboBox_przelicznik_op;
    bindings_.append({QStringLiteral("czesci"), QStringLiteral("przelicznik_op"), op,
                      [op] { return QString::number(op->currentIndex()); },
                      [op](const TMemIniFile& ini) {
                          const int v = ini.readInteger(QStringLiteral("czesci"), QStringLiteral("przelicznik_op"), 0);
                          // Any stored value other than 1 shows "x". Example: a stored 5 shows
                          // index 0, the remembered value is then "0" too, so the 5 stays in the
                          // database unless the user picks "/".
                          op->setCurrentIndex(v == 1 ? 1 : 0);
                      }, {}});
    QSpinBox* days = SpinEdit_dni;
    bindings_.append({QStringLiteral("harmonogram"), QStringLiteral("dni"), days,
                      [days] { return QString::number(days->value()); },
                      [days](const TMemIniFile& ini) {
                          // The default of 10 days is the same one Ttd_set uses.
                          days->setValue(ini.readInteger(QStringLiteral("harmonogram"), QStringLiteral("dni"), 10));
                      }, {}});
    flag("ha", "ha_out", CheckBox6, false);
}

// --- Creation and activation ---------------------------------------------------

void TTD_Setup_Form::FormCreate()
{
    for (TXiButton* b : {XiButton1, XiButton2, XiButton3, XiButton4, XiButton5}) {
        b->setColorScheme(csNeoSilver);
        b->setColorBorder(0x000000);
        b->setOverColorBorder(0x000000);
        b->setLayout(blGlyphLeft);
    }
    // With the tab bar hidden, pages change only through the button column.
    PageControl1->tabBar()->hide();
    PageControl1->setCurrentIndex(0);

    ln_ini = std::make_unique<TLNIniFile>();
    // The dialog keeps its own copy of the shared text; the controls are not filled from td_set's
    // fields.
    settingsRead_ = Ttd_set::LoadSettings(*ln_ini, &readError_);
    // no_set keeps CheckBox6Click silent while loading sets the check box.
    no_set = true;
    for (Binding& b : bindings_) {
        b.load(*ln_ini);
        // The remembered value is taken from the control, not from the INI, so it already went
        // through the control's conversion. Example: a stored dni of 12000 is clamped by the spin
        // box to 9999, so "9999" is remembered and an untouched dialog saves nothing.
        b.loaded = b.value();
        // A text that could not be read is not saved, so its controls are not offered.
        if (!settingsRead_)
            b.control->setEnabled(false);
    }
    no_set = false;

    // The folder comes from td_set as of its last GetData, not from a fresh read of the file;
    // loadedFolder_ is what writeFolder compares against.
    Edit_folder->setText(td_set.zpath);
    loadedFolder_ = td_set.zpath;
    Label_setini->setText(cfg().A.SetIniFile);
}

void TTD_Setup_Form::FormActivate()
{
    if (first)
        return;
    // first is set on the first show, so later shows do not load the local values over the user's
    // edits.
    first = true;
    // Without a local INI the four local controls keep their defaults.
    if (const TMemIniFile* local = cfg().A.AppLIniFile.get()) {
        CheckBox_al->setChecked(local->readBool(QStringLiteral("gs"), QStringLiteral("al"), false));
        CheckBox_close_afl->setChecked(local->readBool(QStringLiteral("gs"), QStringLiteral("close_afl"), false));
        CheckBox_testMM->setChecked(local->readBool(QStringLiteral("LMM"), QStringLiteral("testMM"), false));
        SpinEdit_testMMTime->setValue(local->readInteger(QStringLiteral("LMM"), QStringLiteral("TestMMTime"), 5));
    }
    if (!settingsRead_) {
        // Told once the dialog is on the screen.
        QTimer::singleShot(0, this, [this] { LorkanPlus->D->OK_Stop(kReadFailed + esc(readError_)); });
    }
}

void TTD_Setup_Form::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Called on every show; FormActivate's own flag makes it act only once.
    FormActivate();
}

bool TTD_Setup_Form::eventFilter(QObject* watched, QEvent* e)
{
    // Resize and Show are the moments when the position of the check box's caption can change.
    if (watched == CheckBox_testMM && (e->type() == QEvent::Resize || e->type() == QEvent::Show)) {
        QStyleOptionButton opt;
        opt.initFrom(CheckBox_testMM);
        const QRect contents = CheckBox_testMM->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt,
                                                                       CheckBox_testMM);
        const QFontMetrics fm(CheckBox_testMM->font());
        const int gapStart = contents.left() + fm.horizontalAdvance(QStringLiteral("Co "));
        // The gap starts after the width of "Co " and is as wide as 21 spaces. Both widths must
        // stay tied to the blank run in the caption text, or the spin box covers the words.
        const int gapWidth = fm.horizontalAdvance(QString(21, QLatin1Char(' ')));
        const int h = SpinEdit_testMMTime->sizeHint().height();
        // Vertically centred: for a check box 30 pixels tall and a spin box 24 tall, y = (30 - 24)
        // / 2 = 3.
        SpinEdit_testMMTime->setGeometry(gapStart, (CheckBox_testMM->height() - h) / 2, gapWidth, h);
    }
    // The event is passed on, so the check box still handles it itself.
    return QDialog::eventFilter(watched, e);
}

// --- Handlers ------------------------------------------------------------------

void TTD_Setup_Form::PageButtonClick(TXiButton* button)
{
    PageControl1->setCurrentIndex(button->property("tag").toInt());
}

void TTD_Setup_Form::CheckBox6Click()
{
    // Only switching the block on warns; unchecking, and changes made while loading, pass
    // silently.
    if (no_set || !CheckBox6->isChecked())
        return;
    LorkanPlus->D->OK_Info(QStringLiteral(
        "Wyłączyłeś hasło awaryjne dla <b>wszytskich</b> programów<br>Jeżeli zablokujesz hasło awarujne a "
        "zapomnisz swoje hasło utracisz kontrolę nad programem !!"));
}

void TTD_Setup_Form::FolderButtonClick()
{
    // The chooser starts at the current text; an empty result means nothing was chosen, and the
    // edit keeps its text.
    const QString chosen = LorkanPlus->D->GetFolder(Edit_folder->text(), QStringLiteral("Katalog zasobów"),
                                                    QString());
    if (!chosen.isEmpty())
        Edit_folder->setText(Vsys->myFile.ForceBackslash(chosen));
}

void TTD_Setup_Form::SerwerIniDblClick()
{
    const TMemIniFile* serwer = Ttd_set::SerwerIni();
    // Without a server INI in the configuration, the editor opens serwer.ini in the folder that
    // Vsys->mySystem.MojKatalog() returns.
    const QString file = serwer ? serwer->fileName()
                                : Vsys->mySystem.MojKatalog() + QStringLiteral("serwer.ini");
    LorkanPlus->D->IniEdytor(QStringLiteral("serwer.ini"), QStringLiteral("edytor pliku serwer.ini"), file, false);
}

void TTD_Setup_Form::XiButton_noClick()
{
    reject();
}

void TTD_Setup_Form::XiButton_yesClick()
{
    TXLorkanPlus& root = *LorkanPlus;
    // Only a user allowed to administer users may save anything; after the refusal the dialog
    // stays open.
    if (!root.USR->MayAdministerUsers()) {
        root.D->OK_Stop(QStringLiteral("Nie masz uprawnień !!! "));
        return;
    }
    // An unreadable shared text has its controls disabled and is skipped, while the folder and
    // local settings are still saved. A failed shared save stops here and keeps the dialog open,
    // so the user can retry or cancel.
    if (settingsRead_ && !saveShared())
        return;
    QStringList failures;
    writeFolder(failures);
    // td_set is read again after the folder write and before the local settings, so zpath and the
    // shared fields reflect what was just saved.
    td_set.GetData();
    writeLocal(failures);
    // File write failures are collected and shown together, and the dialog still closes with
    // accept.
    if (!failures.isEmpty())
        root.D->OK_Stop(failures.join(QStringLiteral("<br>")));
    accept();
}

// The changed keys only, into the text as it is in the database now.
bool TTD_Setup_Form::saveShared()
{
    QList<const Binding*> changed;
    // A binding counts as changed when its control's current text differs from the one remembered
    // at load or at the last save.
    for (const Binding& b : bindings_)
        if (b.value() != b.loaded)
            changed << &b;
    if (changed.isEmpty())
        return true;
    TLNIniFile current;
    QString error;
    // Keys saved by another workstation after this dialog opened survive; for a key changed on
    // both sides, this dialog's value wins.
    const bool saved = Ttd_set::ChangeSettings([&changed](TLNIniFile& ini) {
        for (const Binding* b : changed)
            ini.writeString(b->section, b->key, b->value());
    }, &current, &error);
    if (!saved) {
        LorkanPlus->D->OK_Stop(kNotSaved + esc(error));
        return false;
    }
    // After a successful save the remembered values and ln_ini follow the text as written, so a
    // repeated save without edits would write nothing.
    for (Binding& b : bindings_)
        b.loaded = b.value();
    *ln_ini = current;
    return true;
}

// "serwer.ini" through the configuration's object on it, read again first
// (the INI editor may have changed the file), and only when the folder changed.
void TTD_Setup_Form::writeFolder(QStringList& failures)
{
    // The comparison uses trimmed text, so adding spaces around the path does not count as a
    // change.
    const QString folder = Edit_folder->text().trimmed();
    if (folder == loadedFolder_)
        return;
    TMemIniFile* serwer = Ttd_set::SerwerIni();
    if (!serwer) {
        failures << writeFailed(QStringLiteral("serwer.ini"), QStringLiteral("program nie korzysta z tego pliku"));
        return;
    }
    serwer->reload();
    serwer->writeString(QStringLiteral("zasoby"), QStringLiteral("folder"), folder);
    if (serwer->updateFile()) {
        // loadedFolder_ moves only when the file was written.
        loadedFolder_ = folder;
        return;
    }
    failures << writeFailed(serwer->fileName(), serwer->errorString());
    // What the program uses stays what the file holds.
    serwer->reload();
}

void TTD_Setup_Form::writeLocal(QStringList& failures)
{
    TMemIniFile* local = cfg().A.AppLIniFile.get();
    // Without a local INI nothing is written and no failure is reported, and the auto-login flag
    // in memory is not changed either.
    if (!local)
        return;
    // The user object's auto-login flag is set before the file write, so it applies to this run
    // even when the file cannot be written.
    LorkanPlus->USR->uset.autologowanie = CheckBox_al->isChecked();
    local->writeBool(QStringLiteral("gs"), QStringLiteral("al"), CheckBox_al->isChecked());
    local->writeBool(QStringLiteral("gs"), QStringLiteral("close_afl"), CheckBox_close_afl->isChecked());
    local->writeBool(QStringLiteral("LMM"), QStringLiteral("testMM"), CheckBox_testMM->isChecked());
    local->writeInteger(QStringLiteral("LMM"), QStringLiteral("testMMTime"), SpinEdit_testMMTime->value());
    // All four keys reach the file in one write, after they are all set.
    if (!local->updateFile())
        failures << writeFailed(local->fileName(), local->errorString());
}
