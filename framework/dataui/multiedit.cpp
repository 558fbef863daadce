/*
 * Edits one value in a line box with a side button, acting by mode: text, list choice, integer,
 * float, date, date-time or switch. Each setVxxx() works only in its own mode, keeps the value and
 * shows it through showText(). Typed text comes back through textChanged(), which parses numbers,
 * marks the frame on bad or out-of-limit ones and emits OnChangeV. The side button runs the mode's
 * action, using the global calculator and date hooks, and then emits OnButtonClick. eventFilter()
 * filters keys and sets focus colours, layOut() places the children, and SetSave()/SetLoad() keep
 * the value in an INI file under the object name plus a mode suffix.
 */
#include "framework/dataui/multiedit.h"

#include "framework/util/mytime.h"
#include "framework/util/numbertext.h"
#include "framework/util/vsys.h"
#include "framework/dataui/xibutton.h"
#include "platform/ini/meminifile.h"

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <optional>

// Global hooks the side button calls; when one is unset, the integer and float modes get 0 and the
// date modes get the current time.
TMultiEditIntCalc MultiEditIntCalcHook;
TMultiEditFloatCalc MultiEditFloatCalcHook;
TMultiEditDateDialog MultiEditDateHook;
TMultiEditDateDialog MultiEditDateTimeHook;

namespace {

// Shared by every box: setDecimalSeparator() changes how all float boxes parse, show and filter
// numbers.
QChar g_decimalSeparator = u'.';
// Counts only refusals that beeped; beepCount() reads it.
int g_beeps = 0;

const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kFocus(0xFF, 0xFF, 0xAE);       // $AEFFFF
const QColor kNoneFound(0xFF, 0xA4, 0xA4);   // $A4A4FF
const QColor kFound(0xA4, 0xFF, 0xA4);       // $A4FFA4
const QColor kMaroon(0x80, 0x00, 0x00);

void refuseKey(bool beep)
{
    // refuseKey(false) neither beeps nor counts.
    if (!beep) return;
    ++g_beeps;
    QApplication::beep();
}

// The side button's picture for a mode.
QPixmap sideGlyph(TMultiEditTyp mode)
{
    // Each mode's shape is drawn into a fresh transparent 12 by 12 pixmap in dark grey, unless the
    // mode sets a pen of its own.
    QPixmap pm(12, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    switch (mode) {
    case meString:
        for (int x : {2, 5, 8}) p.fillRect(x, 8, 2, 2, p.pen().color());
        break;
    case meStringList:
        p.setBrush(p.pen().color());
        p.drawPolygon(QPolygon({QPoint(2, 4), QPoint(10, 4), QPoint(6, 9)}));
        break;
    case meInteger:
    case meFloat:
        p.drawRect(1, 0, 9, 11);
        p.drawRect(3, 2, 5, 2);
        for (int y : {6, 8}) for (int x : {3, 5, 7}) p.drawPoint(x, y);
        break;
    case meDate:
        p.drawRect(0, 1, 11, 10);
        p.fillRect(0, 1, 12, 3, QColor(0xB0, 0x30, 0x30));
        for (int y : {6, 8}) for (int x : {2, 5, 8}) p.drawPoint(x, y);
        break;
    case meDateTime:
        p.drawEllipse(0, 0, 11, 11);
        p.drawLine(6, 6, 6, 2);
        p.drawLine(6, 6, 9, 6);
        break;
    case meBool:
        p.setPen(QPen(QColor(0x00, 0x80, 0x00), 2));
        p.drawPolyline(QPolygon({QPoint(1, 6), QPoint(4, 9), QPoint(10, 2)}));
        break;
    }
    // Painting is ended before the pixmap is returned.
    p.end();
    return pm;
}

// A decimal separator of a float box: its own, and the Polish comma.
bool isDecimalSeparator(QChar c) { return c == g_decimalSeparator || c == u','; }

// A float text as the box shows it: "1 234,50" -> "1234.50" (with the box's separator).
QString normalizedFloatText(const QString& text) { return numbertext::normalized(text, g_decimalSeparator); }

// A number of the number modes; nothing for a text that is none or out of range.
std::optional<double> parseNumber(const QString& text, bool integer)
{
    const QString t = text.trimmed();
    // A blank text reads as 0, not as an error, so emptying a number box sets its value to 0.
    if (t.isEmpty()) return 0.0;
    if (integer) {
        const std::optional<qint64> v = numbertext::whole(t);
        // A whole number outside the int range, such as 3000000000, gives nothing, so
        // textChanged() keeps the previous value and marks the frame red.
        if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) return std::nullopt;
        return double(*v);
    }
    // Floats are read with the box's current separator.
    return numbertext::decimal(t, g_decimalSeparator);
}

} // namespace

// The frame round the edit box; its pen colour tells the state.
class TMultiEditShape : public QWidget {
public:
    explicit TMultiEditShape(QWidget* parent) : QWidget(parent) {}
    QColor pen = Qt::black;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The frame is drawn one pixel inside on the right and bottom, so all four edges fall
        // within the widget.
        p.fillRect(rect(), kWhite);
        p.setPen(pen);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

TMultiEdit::TMultiEdit(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    resize(200, 20);
    // The height stays fixed at 20; layOut() only changes widths and the button's x.
    setFixedHeight(20);

    fshape = new TMultiEditShape(this);
    fshape->setGeometry(1, 0, 130, 20);

    Fbutton1 = new TXiButton(this);
    Fbutton1->setColorScheme(csNeoSky);
    Fbutton1->setFocusPolicy(Qt::NoFocus);
    Fbutton1->setGeometry(180, 0, 20, 20);
    connect(Fbutton1, &QAbstractButton::clicked, this, &TMultiEdit::buttonClicked);

    Fedit = new QLineEdit(this);
    Fedit->setFrame(false);
    Fedit->setAutoFillBackground(true);
    Fedit->setGeometry(4, 3, 126, 15);
    // Keys and focus changes of the line box reach eventFilter() first.
    Fedit->installEventFilter(this);
    setFocusProxy(Fedit);
    connect(Fedit, &QLineEdit::textChanged, this, &TMultiEdit::textChanged);
    // The request shows a menu only once showListMenu() has built flistmenu and switched the box
    // to a custom context menu.
    connect(Fedit, &QWidget::customContextMenuRequested, this, [this] {
        if (flistmenu) Vsys->mySystem.GoPopup(flistmenu);
    });
    setBoxColor(kWhite);

    // Setting the starting mode also sets the button glyph and lays the children out.
    setMeMode(meString);
}

// --- Mode and value setters --------------------------------------------------

void TMultiEdit::setMeMode(TMultiEditTyp mode)
{
    fmemode = mode;
    switch (mode) {
    case meString:
    case meInteger:
    case meFloat:
        setROnly(false);
        break;
    case meStringList:
        // List mode makes the line box read-only without changing fronly, unlike setROnly().
        Fedit->setReadOnly(true);
        break;
    case meDate:
    case meDateTime:
    case meBool:
        setROnly(true);
        break;
    }
    Fbutton1->setGlyph(sideGlyph(mode));
    // On switching to list mode, the item at idd is shown when it lies in the list.
    if (mode == meStringList && !fvlist.isEmpty() && idd >= 0 && idd < fvlist.size())
        showText(fvlist[idd]);
    layOut();
}

void TMultiEdit::setVString(const QString& v)
{
    // Each setter ignores a value of another mode, so the mode has to be set before the value.
    if (fmemode != meString) return;
    fvString = v;
    showText(v);
}

void TMultiEdit::setVInt(int v)
{
    if (fmemode != meInteger) return;
    fvInt = v;
    showText(QString::number(v));
}

void TMultiEdit::setVFloat(double v)
{
    if (fmemode != meFloat) return;
    // The box shows two decimals; the value kept is the one given, not the text read back.
    fgiven = v;
    showText(QString::number(v, 'f', 2).replace(u'.', g_decimalSeparator));
    // Cleared at once, so later typing is parsed from the text again.
    fgiven.reset();
    fvFloat = v;
}

void TMultiEdit::setVDate(double v)
{
    if (fmemode != meDate) return;
    fvDate = v;
    // 0 means no date and shows the dashes instead of a formatted date.
    showText(v == 0 ? QStringLiteral("----------") : Tmytime::DateText(v));
}

void TMultiEdit::setVDateTime(double v)
{
    if (fmemode != meDateTime) return;
    fvDateTime = v;
    showText(v == 0 ? QStringLiteral("----------------") : Tmytime::DateTimeText(v));
}

void TMultiEdit::setVBool(bool v)
{
    if (fmemode != meBool) return;
    fvBool = v;
    showText(v ? MeOnTxt : MeOffTxt);
}

// Only stores the list; the text changes through SetIDSList(), setMeMode() or a menu choice.
void TMultiEdit::setVList(const QStringList& list) { fvlist = list; }

void TMultiEdit::setMeButton(bool visible)
{
    fbuttonvisible = visible;
    Fbutton1->setVisible(visible);
    layOut();
}

void TMultiEdit::setROnly(bool readOnly)
{
    fronly = readOnly;
    Fedit->setReadOnly(readOnly);
}

void TMultiEdit::setDbi_notnull(bool required)
{
    fdbi_notnull = required;
    // The frame goes back to its normal colour, maroon when a value is required and black
    // otherwise, which also clears a red error frame.
    setFrame(normalFrame());
}

void TMultiEdit::setEnabled2(bool enabled)
{
    fenabled2 = enabled;
    setEnabled(enabled);
    Fedit->setEnabled(enabled);
    Fbutton1->setEnabled(enabled);
}

void TMultiEdit::SetIDSList(int id)
{
    // An id outside the list shows an empty text but is still stored in flistid and idd.
    showText(id >= 0 && id < fvlist.size() ? fvlist[id] : QString());
    flistid = id;
    idd = id;
}

void TMultiEdit::RecNoColor(int rc)
{
    // An empty box stays white; otherwise 0 gives kNoneFound, a positive count gives kFound, and a
    // negative one leaves the colour unchanged.
    if (Fedit->text().isEmpty()) setBoxColor(kWhite);
    else if (rc == 0) setBoxColor(kNoneFound);
    else if (rc > 0) setBoxColor(kFound);
}

void TMultiEdit::SetIntAsBool(int b)
{
    // Only 1 counts as on; unlike setVBool(), this works in any mode.
    fvBool = b == 1;
    showText(fvBool ? MeOnTxt : MeOffTxt);
}

namespace {

// The INI key suffix of a kept mode; null for the modes that are not kept.
const char* keptSuffix(TMultiEditTyp mode)
{
    // List and float modes are not kept, so SetSave() reports success without writing and
    // SetLoad() changes nothing.
    switch (mode) {
    case meString: return "mes";
    case meInteger: return "mei";
    case meBool: return "meb";
    case meDateTime: return "medt";
    case meDate: return "med";
    case meStringList:
    case meFloat: break;
    }
    return nullptr;
}

const QString kIniDateTime = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString kIniDate = QStringLiteral("yyyy-MM-dd");

} // namespace

bool TMultiEdit::SetSave(const QString& filename, const QString& section) const
{
    const char* suffix = keptSuffix(fmemode);
    if (!suffix) return true;
    TMemIniFile ini(filename);
    // The key is the object name plus the suffix: an object "qty" in integer mode uses "qtymei".
    const QString key = objectName() + QLatin1String(suffix);
    switch (fmemode) {
    case meString: ini.writeString(section, key, fvString); break;
    case meInteger: ini.writeInteger(section, key, fvInt); break;
    case meBool: ini.writeBool(section, key, fvBool); break;
    // Date-times are stored as text in the fixed format, and dates keep only their day part.
    case meDateTime: ini.writeString(section, key, Tmytime::ToQDateTime(fvDateTime).toString(kIniDateTime)); break;
    case meDate: ini.writeString(section, key, Tmytime::ToQDateTime(fvDate).date().toString(kIniDate)); break;
    default: break;
    }
    // The result is that of writing the file back.
    return ini.updateFile();
}

void TMultiEdit::SetLoad(const QString& filename, const QString& section)
{
    const char* suffix = keptSuffix(fmemode);
    if (!suffix) return;
    const TMemIniFile ini(filename);
    const QString key = objectName() + QLatin1String(suffix);
    switch (fmemode) {
    case meString: setVString(ini.readString(section, key)); break;
    case meInteger: setVInt(ini.readInteger(section, key, 0)); break;
    case meBool: setVBool(ini.readBool(section, key, false)); break;
    case meDateTime: {
        const QDateTime dt = QDateTime::fromString(ini.readString(section, key), kIniDateTime);
        // A missing or unreadable date-time loads as the current time, not as 0.
        setVDateTime(dt.isValid() ? Tmytime::FromQDateTime(dt) : Tmytime::Now());
        break;
    }
    case meDate: {
        const QDate d = QDate::fromString(ini.readString(section, key), kIniDate);
        // A missing or unreadable date loads as today, the current time with its fraction cut off.
        setVDate(d.isValid() ? Tmytime::EncodeDateTime(d) : std::floor(Tmytime::Now()));
        break;
    }
    default: break;
    }
}

QColor TMultiEdit::frameColor() const { return fshape->pen; }
QColor TMultiEdit::boxColor() const { return Fedit->palette().color(QPalette::Base); }

QChar TMultiEdit::decimalSeparator() { return g_decimalSeparator; }
void TMultiEdit::setDecimalSeparator(QChar c) { g_decimalSeparator = c; }
int TMultiEdit::beepCount() { return g_beeps; }

// --- Behaviour ---------------------------------------------------------------

void TMultiEdit::showText(const QString& text) { Fedit->setText(text); }

void TMultiEdit::setBoxColor(const QColor& c)
{
    QPalette pal = Fedit->palette();
    pal.setColor(QPalette::Base, c);
    // Both roles are set because the line box fills its own background.
    pal.setColor(QPalette::Window, c);
    Fedit->setPalette(pal);
}

QColor TMultiEdit::normalFrame() const { return fdbi_notnull ? kMaroon : QColor(Qt::black); }

void TMultiEdit::setFrame(const QColor& c)
{
    fshape->pen = c;
    fshape->update();
}

bool TMultiEdit::outsideLimits(double v) const
{
    // A limit of 0 means that side has no limit, so 0 itself cannot serve as a bound.
    return (MeMax != 0 && v > MeMax) || (MeMin != 0 && v < MeMin);
}

void TMultiEdit::textChanged()
{
    // Set while the handler rewrites the text, so that rewrite does not run the handler again.
    if (fsilent) return;
    // Every edit resets the box colour to white.
    setBoxColor(kWhite);
    const QString text = Fedit->text();
    if (fmemode == meString) {
        fvString = text;
    } else if (fmemode == meInteger || fmemode == meFloat) {
        const bool integer = fmemode == meInteger;
        // fgiven is set only inside setVFloat(), so only then does the given value win over the
        // parsed text.
        const std::optional<double> v = !integer && fgiven ? fgiven : parseNumber(text, integer);
        // No number: the previous value stays and the panel is marked.
        num_error = !v || outsideLimits(*v);
        // The frame is red while the number is missing or out of limits, and normal otherwise.
        setFrame(num_error ? QColor(Qt::red) : normalFrame());
        if (v) {
            if (integer) {
                fvInt = int(*v);
                const QString shown = QString::number(fvInt);
                // The text is replaced by the number as QString::number prints it, with the cursor
                // moved by setText().
                if (shown != text) {
                    fsilent = true;
                    Fedit->setText(shown);
                    fsilent = false;
                }
            } else {
                // The text stays as typed; a comma or thousands blanks (a paste) show as the box's form.
                fvFloat = *v;
                // A comma or thousands blanks are rewritten to the box's form; for example, "1
                // 234,50" becomes "1234.50".
                const QString shown = normalizedFloatText(text);
                if (shown != text) {
                    fsilent = true;
                    Fedit->setText(shown);
                    fsilent = false;
                }
            }
        }
    }
    // Emitted in every mode, also when the number is bad and the value did not change.
    emit OnChangeV(this);
}

void TMultiEdit::buttonClicked()
{
    const QString calc = QStringLiteral("Kalkulator");
    const QString date = QStringLiteral("Podaj datę");
    switch (fmemode) {
    case meBool:
        setVBool(!fvBool);
        break;
    case meInteger:
        // The calculator gets the range 0 to 90000 and the current value; without a hook the value
        // becomes 0.
        setVInt(MultiEditIntCalcHook ? MultiEditIntCalcHook(calc, 0, 90000, fvInt) : 0);
        break;
    case meFloat:
        setVFloat(MultiEditFloatCalcHook ? MultiEditFloatCalcHook(calc, 0, 90000, fvFloat) : 0);
        break;
    case meStringList:
        showListMenu();
        break;
    case meDate:
        // MeButtonD must be set for the date button to do anything but emit OnButtonClick.
        if (MeButtonD) {
            // With no date yet the dialog starts at today.
            const double start = fvDate == 0 ? std::floor(Tmytime::Now()) : fvDate;
            setVDate(MultiEditDateHook ? MultiEditDateHook(date, start) : Tmytime::Now());
        }
        break;
    case meDateTime:
        if (MeButtonD) {
            const double start = fvDateTime == 0 ? Tmytime::Now() : fvDateTime;
            setVDateTime(MultiEditDateTimeHook ? MultiEditDateTimeHook(date, start) : Tmytime::Now());
        }
        break;
    case meString:
        break;
    }
    // Emitted after the mode's action in every mode, text mode included; focus then goes back to
    // the line box.
    emit OnButtonClick(this);
    Fedit->setFocus();
}

void TMultiEdit::showListMenu()
{
    // Each call builds a new menu from the current list; the old one is released with
    // deleteLater().
    if (flistmenu) flistmenu->deleteLater();
    flistmenu = new QMenu(this);
    for (int k = 0; k < fvlist.size(); ++k) {
        QAction* a = flistmenu->addAction(Tmysystem::MenuText(fvlist[k]));
        connect(a, &QAction::triggered, this, [this, k] {
            idd = k;
            flistid = k;
            // The list may have been replaced by setVList() after the menu was built, so the index
            // is checked again.
            if (k < fvlist.size()) showText(fvlist[k]);
        });
    }
    // The list is also the box's own pop-up menu from now on.
    Fedit->setContextMenuPolicy(Qt::CustomContextMenu);
    Vsys->mySystem.GoPopup(flistmenu);
}

bool TMultiEdit::filterKey(QKeyEvent* ke)
{
    const QString t = ke->text();
    // Keys without a character, and the keys a dialog answers, pass.
    if (t.isEmpty()) return false;
    switch (ke->key()) {
    case Qt::Key_Tab: case Qt::Key_Backtab: case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Escape:
    case Qt::Key_Delete:
        return false;
    default:
        break;
    }
    const QChar c = t.front();
    // Backspace and digits always pass in both number modes.
    if (c == u'\b' || c.isDigit()) return false;
    if (fmemode == meFloat) {
        if (ke->modifiers() & Qt::ControlModifier) {
            const int k = ke->key();
            // Copy, paste and cut pass only in float mode; in integer mode they are refused with a
            // beep.
            if (k == Qt::Key_C || k == Qt::Key_V || k == Qt::Key_X) return false;
        }
        // A typed comma is the decimal separator too; a second one is refused.
        if (isDecimalSeparator(c)) {
            // With no separator yet, a typed separator passes and a typed comma is replaced by the
            // box's separator: with ".", typing "," after "12" gives "12.".
            if (!Fedit->text().contains(g_decimalSeparator)) {
                if (c == g_decimalSeparator) return false;
                Fedit->insert(QString(g_decimalSeparator));
                return true;
            }
            // A second separator is refused without a beep.
            refuseKey(false);
            return true;
        }
    }
    // Every other character is refused with a beep.
    refuseKey(true);
    return true;
}

bool TMultiEdit::eventFilter(QObject* watched, QEvent* ev)
{
    if (watched == Fedit) {
        switch (ev->type()) {
        case QEvent::KeyPress:
            // Returning true swallows the key; only the number modes are filtered.
            if (fmemode == meInteger || fmemode == meFloat) return filterKey(static_cast<QKeyEvent*>(ev));
            break;
        case QEvent::FocusIn:
            // The box turns yellow while it has focus and white when it loses it.
            setBoxColor(kFocus);
            break;
        case QEvent::FocusOut:
            setBoxColor(kWhite);
            break;
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, ev);
}

void TMultiEdit::resizeEvent(QResizeEvent* ev)
{
    QFrame::resizeEvent(ev);
    layOut();
}

void TMultiEdit::layOut()
{
    const int w = width();
    // With the button the frame leaves 20 pixels for it; without the button it ends one pixel
    // short of the right edge. At width 200 with the button, the frame is 180 wide, the edit 176,
    // and the button sits at x 180.
    const int frameW = fbuttonvisible ? w - 20 : w - 1;
    fshape->setGeometry(1, 0, frameW, 20);
    Fedit->setGeometry(4, 3, frameW - 4, 15);
    if (fbuttonvisible) Fbutton1->setGeometry(w - 20, 0, 20, 20);
}
