/*
 * Builds a web pane with an address bar and a browser that is made only when first needed, and
 * paints the bar by load state. The constructor only lays out widgets and wires the buttons.
 * ensureBrowser creates the browser on first show or first load and connects its progress and
 * finish signals. BuildForm picks the INI key and restores the auto-preview tick, and FormClose
 * stores it back, run once whichever of closeEvent or done comes first.
 */
#include "app/parts/normalia_d_www.h"

#include "framework/core/ln_wf.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/silverbutton.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/mysystem.h"
#include "framework/util/vsys.h"
#include "platform/ini/meminifile.h"
#include "platform/richtext/richtext.h"
#include "platform/web/browserview.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QUrl>

namespace {

// Colours handed to setPanelColour: kLoading while a page loads, then kLoaded or kFailed from the
// finished signal; the bar starts as kLoaded.
constexpr quint32 kLoading = 255;
constexpr quint32 kLoaded = 15066597;
constexpr quint32 kFailed = 8487360;

} // namespace

TNORMALIA_D_WWW::TNORMALIA_D_WWW(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("TNORMALIA_D_WWW"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Panel_www = new QWidget(this);
    Panel_www->setObjectName(QStringLiteral("Panel_www"));
    Panel_www->setAutoFillBackground(true);
    auto* bar = new QHBoxLayout(Panel_www);
    bar->setContentsMargins(4, 2, 4, 2);
    CheckBox1 = new QCheckBox(QStringLiteral("AutoPodgląd"), Panel_www);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    Edit1 = new QLineEdit(Panel_www);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    const auto button = [this](const char* name, const QString& text) {
        return NewSilverButton(Panel_www, QLatin1String(name), text);
    };
    XiButton_load = button("XiButton_load", QStringLiteral("Załaduj"));
    XiButton_go = button("XiButton_go", QStringLiteral("GO"));
    ProgressBar1 = new QProgressBar(Panel_www);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setFixedWidth(120);
    ProgressBar1->setTextVisible(false);
    bar->addWidget(CheckBox1);
    bar->addWidget(Edit1, 1);
    bar->addWidget(XiButton_load);
    bar->addWidget(XiButton_go);
    bar->addWidget(ProgressBar1);
    outer->addWidget(Panel_www);
    Panel_browser = new QWidget(this);
    Panel_browser->setObjectName(QStringLiteral("Panel_browser"));
    auto* bl = new QVBoxLayout(Panel_browser);
    bl->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(Panel_browser, 1);
    setPanelColour(kLoaded);

    // A click on the box loads at once with autoTest false, so unticking it also reloads the
    // current address.
    connect(CheckBox1, &QAbstractButton::clicked, this, [this] { LoadWWW(false); });
    connect(XiButton_load, &QAbstractButton::clicked, this, [this] { LoadWWW(false); });
    // GO hands the untrimmed box text to odpalwww and leaves the embedded browser alone.
    connect(XiButton_go, &QAbstractButton::clicked, this, [this] { Vsys->mySystem.odpalwww(Edit1->text()); });
}

TNORMALIA_D_WWW::~TNORMALIA_D_WWW() = default;

void TNORMALIA_D_WWW::ensureBrowser()
{
    // The browser is created once; later calls return here, so its signals are connected only
    // once.
    if (WebBrowser1)
        return;
    WebBrowser1 = new web::BrowserView(Panel_browser);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    Panel_browser->layout()->addWidget(WebBrowser1);
    // The bar follows each progress report, and its maximum is reset every time from the browser's
    // value.
    connect(WebBrowser1, &web::BrowserView::progress, this, [this](int value, int maximum) {
        ProgressBar1->setMaximum(maximum);
        ProgressBar1->setValue(value);
    });
    connect(WebBrowser1, &web::BrowserView::finished, this,
            [this](bool ok) { setPanelColour(ok ? kLoaded : kFailed); });
}

void TNORMALIA_D_WWW::showEvent(QShowEvent* e)
{
    ensureBrowser();
    TFormBase::showEvent(e);
}

void TNORMALIA_D_WWW::setPanelColour(quint32 bgr)
{
    QPalette p = Panel_www->palette();
    p.setColor(QPalette::Window, richtext::fromBgr(bgr));
    Panel_www->setPalette(p);
    Panel_www->setProperty("bgr", bgr);
}

void TNORMALIA_D_WWW::BuildForm()
{
    TLN_WF& wf = *LorkanPlus->WF;
    // Without a valid slot for Tag the key falls back to 900; with no INI file the box keeps its
    // built state.
    inikey = QString::number(TLN_WF::validSlot(Tag) ? wf.L[Tag].window_ini_id : 900);
    if (TMemIniFile* ini = LorkanPlus->CFG->A.AppLIniFile.get())
        CheckBox1->setChecked(ini->readBool(inikey, QStringLiteral("checkauto"), false));
}

int TNORMALIA_D_WWW::CommandGetSet(int n1, int)
{
    // Only command 10 with a valid slot does anything; every call returns 0.
    if (n1 == 10 && TLN_WF::validSlot(Tag)) {
        Edit1->setText(LorkanPlus->WF->L[Tag].OutText);
        LoadWWW(true);
    }
    return 0;
}

void TNORMALIA_D_WWW::LoadWWW(bool autoTest)
{
    ensureBrowser();
    const QString address = Edit1->text().trimmed();
    const QUrl blank(QStringLiteral("about:blank"));
    // An empty address always clears the page, even for an automatic call with the box unticked.
    if (address.isEmpty()) {
        WebBrowser1->navigate(blank);
        return;
    }
    // Example: autoTest true, box unticked, address set, so the pane keeps whatever page it
    // showed.
    if (autoTest && !CheckBox1->isChecked())
        return;
    // Only web addresses load; anything else shows the empty page.
    const QUrl url = Tmysystem::WebAddressUrl(address);
    // The bar takes the loading colour even when an invalid address falls back to about:blank.
    setPanelColour(kLoading);
    WebBrowser1->navigate(url.isValid() ? url : blank);
}

void TNORMALIA_D_WWW::FormClose()
{
    if (WebBrowser1)
        WebBrowser1->stop();
    if (TMemIniFile* ini = LorkanPlus->CFG->A.AppLIniFile.get())
        ini->writeBool(inikey, QStringLiteral("checkauto"), CheckBox1->isChecked());
}

void TNORMALIA_D_WWW::closeEvent(QCloseEvent* e)
{
    // closedOnce_ keeps FormClose to a single run when both closeEvent and done reach here.
    if (!closedOnce_) {
        closedOnce_ = true;
        FormClose();
    }
    TFormBase::closeEvent(e);
}

void TNORMALIA_D_WWW::done(int r)
{
    if (!closedOnce_) {
        closedOnce_ = true;
        FormClose();
    }
    TFormBase::done(r);
}
