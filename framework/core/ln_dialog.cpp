/*
 * Wrappers around the form library's exports. Each wrapper fills a zeroed TDLL_Params record with
 * texts obtained through a local CallTexts and with numbers, then calls one export. Text answers
 * are copied into a QString at once, and password answers go through TakeDLLSecret. The date
 * dialogs also leave their answer in the shared DT_Return, which callers may read after the call.
 * Folder choice, tray messages, pop-up menus, quick help and the manual use Qt and platform
 * services directly.
 */
#include "framework/core/ln_dialog.h"

#include "framework/core/calltexts.h"
#include "lrv_api/lrv_exports.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "platform/richtext/richtext.h"
#include "platform/shell/filedialogfolder.h"
#include "platform/shell/shellopen.h"
#include "framework/util/vsys.h"
#include "platform/db/dberror.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// A text returned by the library, copied at once.
QString copyText(const char* p) { return p ? QString::fromUtf8(p) : QString(); }


// The shared record for the three messages and YesNo: the text goes in s[0], a literal caption in
// s[1] and the kind number in i[0]. Messages pass "!" and questions pass "?".
TDLL_Params message(CallTexts& t, const QString& text, const char* caption, int64_t kind)
{
    TDLL_Params p{};
    p.s[0] = t(text);
    p.s[1] = caption;
    p.i[0] = kind;
    return p;
}

// Resolves a name against the executable's folder; for example "help.txt" becomes
// "<appdir>/help.txt". By QDir's rules an absolute name comes back unchanged.
QString programFile(const QString& name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

} // namespace

// t is declared before the record and lives until the export returns, so the text pointers it
// hands out stay valid for the whole call.
void TLN_Dialog::OK_Note(const QString& I)
{
    CallTexts t;
    QDLLdialog1(message(t, I, "!", 2));
}

void TLN_Dialog::OK_Info(const QString& I)
{
    CallTexts t;
    QDLLdialog1(message(t, I, "!", 3));
}

void TLN_Dialog::OK_Stop(const QString& I)
{
    CallTexts t;
    QDLLdialog1(message(t, I, "!", 4));
}

// The answer is true only when the export returns exactly 1; Red selects kind 1 instead of 0.
bool TLN_Dialog::YesNo(const QString& Q, bool Red)
{
    CallTexts t;
    return QDLLdialog1(message(t, Q, "?", Red ? 1 : 0)) == 1;
}

// Unlike message(), the caption here is converted through t rather than passed as a literal.
void TLN_Dialog::InfoBox(const QString& aInfo, const QString& aCaption, int32_t aColor)
{
    CallTexts t;
    TDLL_Params p{};
    p.s[0] = t(aInfo);
    p.s[1] = t(aCaption);
    p.i[0] = 2;
    p.c[0] = aColor;
    QDLLd_infobox2(p);
}

QString TLN_Dialog::GetPassword(const QString& aValue, const QString& aHTMLCaption)
{
    CallTexts t;
    TDLL_Params p{};
    p.s[0] = t(aValue);
    p.s[1] = "Hasło";
    p.s[5] = t(aHTMLCaption);
    return TakeDLLSecret(QDLLdialogGetPass(p));
}

// The parameters are not placed in their declared order: styl goes to i[0], len to i[1] and the
// caption to s[5].
QString TLN_Dialog::GetText(const QString& StartValue, const QString& wn, const QString& caption, int len, int styl,
                            bool symbol)
{
    CallTexts t;
    TDLL_Params p{};
    p.s[0] = t(StartValue);
    p.s[1] = t(wn);
    p.s[5] = t(caption);
    p.i[0] = styl;
    p.i[1] = len;
    p.b[0] = symbol;
    return copyText(QDLLdialogGetText(p));
}

QString TLN_Dialog::GetBarCode(const QString& wn)
{
    CallTexts t;
    TDLL_Params p{};
    p.s[0] = t(wn);
    return copyText(QDLLdialogGetBarCode(p));
}

// In password mode the answer goes through TakeDLLSecret; otherwise it is a plain copy.
QString TLN_Dialog::LCDKey(const QString& wn, bool aPass)
{
    CallTexts t;
    TDLL_Params p{};
    p.s[0] = t(wn);
    p.b[0] = aPass;
    const char* r = QDLLtouchkey(p);
    return aPass ? TakeDLLSecret(r) : copyText(r);
}

// A cancel returns aValue, so callers that must tell a cancel from an accepted start value use
// GetIntegerAnswer.
int64_t TLN_Dialog::GetInteger(const QString& wn, const QString& wlabel, int64_t aValue, int64_t min, int64_t max)
{
    return GetIntegerAnswer(wn, wlabel, aValue, min, max).value_or(aValue);
}

// Uses the same export as GetFloat, but with b[0] false, and reads r.value instead of r.fvalue.
std::optional<int64_t> TLN_Dialog::GetIntegerAnswer(const QString& wn, const QString& wlabel, int64_t aValue,
                                                    int64_t min, int64_t max)
{
    CallTexts t;
    TDLL_Params p{};
    p.s[0] = t(wn);
    p.s[1] = t(wlabel);
    p.i[0] = aValue;
    p.i[1] = min;
    p.i[2] = max;
    p.b[0] = false;
    p.d[0] = 0;
    TDLL_NumResult r{};
    QDLLdialogGetNum(&r, p);
    if (!r.ok)
        return std::nullopt;
    return r.value;
}

// The limits are integers even for a floating-point value; on a cancel the start value comes back.
double TLN_Dialog::GetFloat(const QString& wn, const QString& wlabel, double aValue, int64_t min, int64_t max)
{
    CallTexts t;
    TDLL_Params p{};
    p.s[0] = t(wn);
    p.s[1] = t(wlabel);
    p.i[0] = 0;
    p.i[1] = min;
    p.i[2] = max;
    p.b[0] = true;
    p.d[0] = aValue;
    TDLL_NumResult r{};
    QDLLdialogGetNum(&r, p);
    return r.ok ? r.fvalue : aValue;
}

int TLN_Dialog::DGMToSec(const QString& wn, const QString& alabel, int StartSec)
{
    CallTexts t;
    TDLL_Params p{};
    p.s[0] = t(wn);
    p.s[1] = t(alabel);
    p.i[0] = StartSec;
    return QDLLdialogTC(p);
}

double TLN_Dialog::MiniCalc(const QString& wn, double aStartValue)
{
    CallTexts t;
    TDLL_Params p{};
    p.s[0] = t(wn);
    p.d[0] = aStartValue;
    return QDLLMiniCalc(p);
}

double TLN_Dialog::LCDCalc(const QString& wn, double aStartValue, double aMin, double aMax)
{
    CallTexts t;
    TDLL_Params p{};
    p.s[0] = t(wn);
    p.d[0] = aStartValue;
    p.d[1] = aMin;
    p.d[2] = aMax;
    return QDLLLCDCalc(p);
}

int TLN_Dialog::LCDCalcInt(const QString& wn, int aStartValue, int aMin, int aMax)
{
    CallTexts t;
    TDLL_Params p{};
    p.s[0] = t(wn);
    p.i[0] = aStartValue;
    p.i[1] = aMin;
    p.i[2] = aMax;
    return QDLLLCDCalcInt(p);
}

namespace {

// A non-null sdate2 selects the range export, with the end in d[5]; the start always goes in d[4]
// and the time flag in b[0].
TDLL_DTR dateDialog(const QString& wn, bool withTime, double sdate, const double* sdate2)
{
    CallTexts t;
    TDLL_Params p{};
    p.s[0] = t(wn);
    p.b[0] = withTime;
    p.d[4] = sdate;
    TDLL_DTR r{};
    if (sdate2) {
        p.d[5] = *sdate2;
        QDLLdialog_get_dtz(&r, p);
    } else {
        QDLLdialog_get_dt(&r, p);
    }
    return r;
}

} // namespace

// Only startdt and abort are updated, so stopdt keeps whatever an earlier range dialog left in it.
double TLN_Dialog::GetDate(const QString& wn, double sdate)
{
    const TDLL_DTR r = dateDialog(wn, false, sdate, nullptr);
    DT_Return.startdt = r.startdt;
    DT_Return.abort = r.abort;
    return r.startdt;
}

double TLN_Dialog::GetDateTime(const QString& wn, double sdate)
{
    const TDLL_DTR r = dateDialog(wn, true, sdate, nullptr);
    DT_Return.startdt = r.startdt;
    DT_Return.abort = r.abort;
    return r.startdt;
}

// Updates all three fields of DT_Return and also returns the whole answer.
TDLL_DTR TLN_Dialog::GetDateZ(const QString& wn, double sdate, double sdate2)
{
    const TDLL_DTR r = dateDialog(wn, false, sdate, &sdate2);
    DT_Return.startdt = r.startdt;
    DT_Return.stopdt = r.stopdt;
    DT_Return.abort = r.abort;
    return r;
}

TDLL_DTR TLN_Dialog::GetDateTimeZ(const QString& wn, double sdate, double sdate2)
{
    const TDLL_DTR r = dateDialog(wn, true, sdate, &sdate2);
    DT_Return.startdt = r.startdt;
    DT_Return.stopdt = r.stopdt;
    DT_Return.abort = r.abort;
    return r;
}

// On abort DT_Return is reset to all zeros and the result is false; otherwise the chosen start and
// stop are stored.
bool TLN_Dialog::GetFromYear(int aYear, bool aSelect)
{
    TDLL_Params p{};
    p.i[0] = aYear;
    p.b[0] = aSelect;
    TDLL_DTR r{};
    QDLLdialog_get_year(&r, p);
    if (r.abort) {
        DT_Return = TDLL_DTR{};
        return false;
    }
    DT_Return.startdt = r.startdt;
    DT_Return.stopdt = r.stopdt;
    return true;
}

int TLN_Dialog::GetMc(uint8_t aM)
{
    return QDLLdialog_get_mc(aM);
}

QString TLN_Dialog::GetIEAdress(const QString& wNAme)
{
    CallTexts t;
    TDLL_PickResult r{};
    QDLLDGETIE(&r, t(wNAme));
    return copyText(r.s0);
}

QString TLN_Dialog::GetNewPass()
{
    return TakeDLLSecret(DLLpassset());
}

// Returns true only when the editor export returns 1.
bool TLN_Dialog::IniEdytor(const QString& WN, const QString& aCaption, const QString& FileName, bool ReadOnly)
{
    CallTexts t;
    TDLL_Params p{};
    p.s[0] = t(WN);
    p.s[1] = t(aCaption);
    p.s[2] = t(FileName);
    p.b[0] = ReadOnly;
    return QDLLinieditor(p) == 1;
}

void TLN_Dialog::DBError(const QString& WN, const QString& aBaseName, const QString& aError, const QString& aIniFile)
{
    CallTexts t;
    TDLL_Params p{};
    p.s[0] = t(WN);
    p.s[1] = t(aBaseName);
    p.s[2] = t(aError);
    p.s[3] = t(aIniFile);
    QDLLDBError1(p);
}

const QString TLN_Dialog::kConnectionLost = tdb::Error::connectionLostMessage();

// A plain error is escaped and shown as it is. For a lost connection, a message equal to
// kConnectionLost is shown once; any other message is shown as kConnectionLost + "<br>" + the
// escaped message. kConnectionLost itself is never escaped.
void TLN_Dialog::SQLError(const QString& message, bool connectionLost)
{
    if (!connectionLost)
        OK_Stop(richtext::escape(message));
    else if (message == kConnectionLost)
        OK_Stop(kConnectionLost);
    else
        OK_Stop(kConnectionLost + QStringLiteral("<br>") + richtext::escape(message));
}

// Qt's own dialog is used, not the native one, with no parent and folders only. The result is ""
// when the user cancels or selects nothing.
QString TLN_Dialog::GetFolder(const QString& aDirectory, const QString& aCaption, const QString& aTitle)
{
    QFileDialog dlg(nullptr, aCaption);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly);
    shell::startFileDialogIn(dlg, aDirectory);
    if (!aTitle.isEmpty())
        dlg.setLabelText(QFileDialog::FileName, aTitle);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().constFirst();
}

void TLN_Dialog::Balon(const QString& aName, const QString& aBody, int zTime)
{
    QSystemTrayIcon* tray = LorkanPlus->CFG->Current_TrayIcon;
    if (!tray || !tray->isVisible())
        return;
    // Callers pass a token time-out; the message stays long enough to be read.
    constexpr int readableMs = 5000;
    // For example, a zTime of 1000 gives 5000 ms, while 8000 stays 8000.
    tray->showMessage(aName, aBody, QSystemTrayIcon::Information, std::max(zTime, readableMs));
}

// Only the first 32 texts are considered. Indexes keep their place in items, so for ["a", "", "c"]
// choosing "c" gives 2.
int TLN_Dialog::TapPopUp(const QStringList& items)
{
    constexpr int maxItems = 32;
    int result = -1;
    QMenu menu;
    menu.setObjectName(QStringLiteral("TapPopUp"));
    for (int i = 0; i < std::min<int>(items.size(), maxItems); ++i) {
        if (items.at(i).isEmpty())
            continue;
        QAction* a = menu.addAction(Tmysystem::MenuText(items.at(i)));
        // The lambda writes into the local result by reference; the menu that owns the connection
        // ends with this call.
        QObject::connect(a, &QAction::triggered, &menu, [&result, i] { result = i; });
    }
    // When every considered text is empty, no menu is shown and -1 is returned.
    if (menu.isEmpty())
        return result;
    // Wait for the menu in a nested loop, so that the program's other events go on.
    QEventLoop loop;
    // If the menu has already hidden by the time GoPopup returns, closed is true and the loop is
    // never entered.
    bool closed = false;
    QObject::connect(&menu, &QMenu::aboutToHide, &loop, [&] {
        closed = true;
        // The chosen entry's trigger follows the hide: quit after it.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    Vsys->mySystem.GoPopup(&menu);
    if (!closed)
        loop.exec();
    return result;
}

// For example, the lines "###0012", "a", "#x", "b", "###0013", "c" with nr 12 give "ab": header
// lines and "#" lines are dropped, and the kept lines are joined with nothing between them. A
// "###" header whose number does not parse ends the current topic.
QString TLN_Dialog::FastHelpTopic(const QStringList& lines, int nr)
{
    QString text;
    bool inTopic = false;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("###"))) {
            bool ok = false;
            const int topic = line.mid(3, 4).trimmed().toInt(&ok);
            inTopic = ok && topic == nr;
        }
        if (line.startsWith(QLatin1Char('#')))
            continue;
        if (inTopic)
            text += line;
    }
    return text;
}

// An empty configured name, or a file that cannot be opened, gives a stop message. A topic with no
// text shows nothing.
void TLN_Dialog::FastHelp(int nr, const QString& aCaption)
{
    const QString path = programFile(LorkanPlus->CFG->S.FastHelpFile);
    QFile f(path);
    if (LorkanPlus->CFG->S.FastHelpFile.isEmpty() || !f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        OK_Stop(QStringLiteral("Brak pliku ") + path);
        return;
    }
    const QString text = FastHelpTopic(QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')), nr);
    if (!text.isEmpty())
        InfoBox(text, aCaption, 0xB7FFFF);
}

// Nothing here checks that the manual file exists before handing it to the shell.
void TLN_Dialog::OdpalPodrecznik()
{
    shell::openLocalFile(programFile(LorkanPlus->CFG->S.GuideFileName));
}

int TLN_Dialog::RoundHalfEven(double v)
{
    // Saturates at the 32-bit range; not a number gives 0.
    if (std::isnan(v))
        return 0;
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    return int(std::nearbyint(std::clamp(v, lo, hi)));
}
