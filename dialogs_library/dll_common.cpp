/*
 * Holds the library's shared state (the owner window, the texts handed back to the host and how
 * deeply export calls are nested) and the helpers every form uses. A text from dll_StrToPChar
 * lives in g_returnedTexts until the next outermost TDllExportScope wipes the list, so its pointer
 * stays valid for the rest of the host's current call. TDllForm keeps the first exception of a
 * guarded handler. dll_ShowModal runs exec only when none is stored, then raises it after the
 * modal loop so dll_Guard can report it. Placement is split into pure position arithmetic and the
 * call that moves the window or cursor.
 */
#include "dialogs_library/dll_common.h"

#include <algorithm>

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>

#include <list>
#include <string>
#include <utility>

namespace {

// QPointer turns null when the host window is destroyed, so dll_Owner then returns null rather
// than a dangling pointer.
QPointer<QWidget> g_owner;

// Texts returned since the outermost export call began. A list keeps every
// element in place while more are added.
std::list<std::string> g_returnedTexts;
// Counts the export scopes now open; only the step from 0 to 1 clears the returned texts.
int g_exportDepth = 0;

// A window cannot be placed nor the cursor moved by a client on Wayland.
bool platformPlacesWindows()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

QColor bgr(int v)
{
    // Low byte is red, next green, third blue: 0xFF8000 gives red 0x00, green 0x80, blue 0xFF.
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

} // namespace

TSet_uprawnienia dll_uprawnienia;

QWidget* dll_Owner() { return g_owner.data(); }
void dll_SetOwner(QWidget* host) { g_owner = host; }

QString dll_PCharToStr(const char* p)
{
    // A null pointer and an empty string both give a null QString; anything else is decoded as
    // UTF-8.
    return (p && *p) ? QString::fromUtf8(p) : QString();
}

void dll_PCharToStr(const char* p, QString& s) { s = dll_PCharToStr(p); }

QString dll_PWideToStr(const char16_t* p)
{
    return (p && *p) ? QString::fromUtf16(p) : QString();
}

// A string literal has static storage, so this pointer is never freed.
const char* dll_EmptyText() { return ""; }

const char* dll_StrToPChar(const QString& s)
{
    // Empty results are not stored, so the list grows only by non-empty texts.
    if (s.isEmpty())
        return dll_EmptyText();
    // push_back into a std::list moves no earlier element, so pointers handed out earlier in this
    // call stay valid.
    g_returnedTexts.push_back(s.toStdString());
    return g_returnedTexts.back().c_str();
}

TDllExportScope::TDllExportScope()
{
    // Post-increment: the list is cleared only when no scope was open, so an export called from
    // another export keeps the outer call's texts.
    if (g_exportDepth++ == 0) {
        // Returned texts may hold passwords: overwrite them before they are dropped.
        for (std::string& t : g_returnedTexts)
            std::fill(t.begin(), t.end(), '\0');
        g_returnedTexts.clear();
    }
}

// The texts are not dropped here, so the host can still read them after the export returns.
TDllExportScope::~TDllExportScope() { --g_exportDepth; }

void dll_ReportException(const char* exportName, const char* what) noexcept
{
    // Building the text or running the box may throw; the catch keeps the noexcept promise.
    try {
        // Without a QApplication no box can be shown, so the error is dropped.
        if (!qApp)
            return;
        const QString text = QStringLiteral("Operacja %1 biblioteki LRV_Forms została przerwana przez błąd:\n%2")
                                 .arg(QString::fromUtf8(exportName ? exportName : "?"),
                                      what ? QString::fromUtf8(what) : QStringLiteral("nieznany błąd"));
        // Parented to the host window, so the box is modal over it.
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Błąd"), text, QMessageBox::Ok, dll_Owner());
        box.exec();
    } catch (...) {
    }
}

TDllForm::TDllForm(QWidget* owner) : QDialog(owner)
{
    setModal(true);
}

void TDllForm::endWithTag(int tag)
{
    // Tag is set before close so the code after exec() reads the outcome.
    Tag = tag;
    close();
}

void TDllForm::fail(std::exception_ptr e) noexcept
{
    // Only the first failure is kept; later ones are dropped.
    if (!failure_)
        failure_ = e;
    // If closing throws, Tag is still set, so the form reads as failed.
    try {
        endWithTag(dll_TagFailed);
    } catch (...) {
        Tag = dll_TagFailed;
    }
}

void TDllForm::rethrowFailure()
{
    // std::exchange clears failure_, so a second call raises nothing.
    if (std::exception_ptr e = std::exchange(failure_, nullptr))
        std::rethrow_exception(e);
}

int dll_ShowModal(TDllForm& form)
{
    // A form that failed while being prepared is not shown; Tag is reset so a close without
    // endWithTag (Escape) reads as cancelled (0).
    if (!form.failed()) {
        form.Tag = 0;
        form.exec();
    }
    form.rethrowFailure();
    return form.Tag;
}

// Example: cursor (1800, 900), form 300×200, screen 0,0 1920×1080, available height 1040. 2100 >
// 1920 gives x = 1500, 1100 > 1040 gives y = 700, and 700 is below the top, so (1500, 700).
QPoint dll_FormAtCursorPos(const QPoint& cursor, const QSize& form, const QRect& screen, const QRect& available)
{
    int x = cursor.x();
    int y = cursor.y();
    // The right edge is checked against the whole screen, the bottom against the available area.
    if (x + form.width() > screen.x() + screen.width())
        x -= form.width();
    if (y + form.height() > available.y() + available.height())
        y -= form.height();
    if (y < screen.y())
        y = screen.y();
    return {x, y};
}

void dll_FormAtCursor(QWidget* form)
{
    if (!form || !platformPlacesWindows())
        return;
    const QPoint cursor = QCursor::pos();
    // The cursor may lie on no screen; the primary screen is used then, and with no screen at all
    // nothing moves.
    QScreen* screen = QGuiApplication::screenAt(cursor);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // expandedTo takes the larger of each dimension, so a frame not yet known (no larger than the
    // client size) still gives the client size.
    const QSize size = form->frameGeometry().size().expandedTo(form->size());
    form->move(dll_FormAtCursorPos(cursor, size, screen->geometry(), screen->availableGeometry()));
}

QPoint dll_CursorToFormPos(const QPoint& clientOrigin, int x, int y)
{
    return clientOrigin + QPoint(x, y);
}

void dll_CursorToForm(QWidget* form, int x, int y)
{
    if (!form || !platformPlacesWindows())
        return;
    // mapToGlobal of (0, 0) is the client area's global origin.
    QCursor::setPos(dll_CursorToFormPos(form->mapToGlobal(QPoint(0, 0)), x, y));
}

void dll_SetGradient(TDllGradient* gradient, int scheme)
{
    struct Scheme {
        int from, to;
        TDllGradient::Style style;
    };
    // Indexed by scheme; the colours are in the byte order bgr reads.
    static constexpr Scheme schemes[] = {
        {0xFFEEDD, 0xFFB66C, TDllGradient::gsTopLeft},
        {0xA6A6FF, 0x3333FF, TDllGradient::gsHorizontal1},
        {0x00D2D2, 0x80FFFF, TDllGradient::gsHorizontal1},
        {0xFFFFC4, 0xEB945F, TDllGradient::gsVertical2},
        {0x00CEFF, 0x88E8FF, TDllGradient::gsTopLeft},
        {0xCEFFFF, 0x00CEFF, TDllGradient::gsVertical2},
        {0x00FF00, 0x008000, TDllGradient::gsVertical2},
        {0x80FF80, 0x008000, TDllGradient::gsVertical1},
        {0xE8EFF0, 0xD2DFDF, TDllGradient::gsTopLeft},
    };
    // A null gradient or a scheme outside 0-8 changes nothing.
    if (!gradient || scheme < 0 || scheme >= int(std::size(schemes)))
        return;
    const Scheme& s = schemes[scheme];
    gradient->setColors(bgr(s.from), bgr(s.to), s.style);
}
