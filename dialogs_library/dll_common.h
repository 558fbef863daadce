#pragma once
// Routines shared by every dialog of LRV_Forms, and the one shape of an export.
//
// How an export is written (declare it in lrv_exports.h, define it in the
// dialog's own .cpp):
//
//   LRV_EXPORT int32_t QDLLdialogTC(TDLL_Params p)
//   {
//       return dll_Guard("QDLLdialogTC", int32_t(0), [&] {
//           return dll_RunForm<TMyForm>(
//               [&](TMyForm& f) {                        // before the modal show
//                   dll_SetGradient(f.gradient, 0);
//                   f.setWindowTitle(dll_PCharToStr(p.s[0]));
//                   dll_FormAtCursor(&f);
//               },
//               [&](TMyForm& f, int tag) {               // after it; the form is freed on return
//                   return dll_Confirmed(tag) ? f.seconds() : 0;
//               });
//       });
//   }
//
// - dll_Guard(name, neutral, body) for scalar and text results, and
//   dll_GuardVoid(name, body, onFail) for exports without a result or with a
//   record result (onFail writes the neutral record into the caller's buffer).
//   The guard catches every exception, shows it and returns the neutral result.
// - Texts in: dll_PCharToStr / dll_PWideToStr (null and "" are both empty).
//   Texts out: dll_StrToPChar, which keeps the text until the library's next
//   export call; never return a null pointer (dll_EmptyText()).
// - Forms derive from TDllForm: they end by endWithTag(n) (10 = confirmed,
//   0 = cancelled; Escape closes with Tag 0). dll_NewForm / dll_ShowModal are
//   the two halves of dll_RunForm for exports that need the form in between.
// - A handler that can fail is connected through guarded(): no exception may
//   cross the modal event loop, so the form catches it, ends with
//   dll_TagFailed, and dll_ShowModal raises it again after exec() returns.
// - An export never holds a form or a text past its return except through
//   dll_StrToPChar.
#include "dialogs_library/dll_gradient.h"

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

// --- Owner window ----------------------------------------------------------

// The host's application window given to DLL_Start (null before it); it owns
// every library form.
QWidget* dll_Owner();
void dll_SetOwner(QWidget* host);

// --- Rights definition -----------------------------------------------------

// The rights model the personnel forms work with, filled by QDLLUSER_F1.
// Library-wide; it never crosses the boundary.
struct TSet_uprawnienia {
    uint8_t max = 0;        // number of rights named
    QString name[31];       // rights 1..30
    QString ccoma[5];       // lists 1..4 as comma texts; empty = list not used
    uint8_t slownik = 0;    // dictionary number
    QString htmlinfo;
};
extern TSet_uprawnienia dll_uprawnienia;

// --- Texts -----------------------------------------------------------------

// An argument text as a library string; null and "" are both empty.
QString dll_PCharToStr(const char* p);
void dll_PCharToStr(const char* p, QString& s);
QString dll_PWideToStr(const char16_t* p);

// The UTF-8 pointer of s, kept alive until the library's next export call.
const char* dll_StrToPChar(const QString& s);
// A never-null empty text.
const char* dll_EmptyText();

// --- Forms -----------------------------------------------------------------

// Base of every library form: a modal dialog owned by the host window that
// reports its outcome through Tag.
constexpr int dll_TagConfirmed = 10;
constexpr int dll_TagFailed = -1;
inline bool dll_Confirmed(int tag) { return tag == dll_TagConfirmed; }

class TDllForm : public QDialog {
    Q_OBJECT
public:
    explicit TDllForm(QWidget* owner = dll_Owner());

    int Tag = 0;
    // Sets Tag and closes the form.
    void endWithTag(int tag);

    // Runs a handler of the form. An exception it raises stops here: the
    // form keeps the first one and ends with dll_TagFailed.
    template <class Fn>
    void guard(Fn&& fn) noexcept
    {
        try {
            fn();
        } catch (...) {
            fail(std::current_exception());
        }
    }
    // A slot for connect() that runs fn through guard().
    template <class Fn>
    auto guarded(Fn fn)
    {
        return [this, fn = std::move(fn)](auto&&... args) { guard([&] { fn(args...); }); };
    }
    bool failed() const { return bool(failure_); }
    // Raises the exception a guarded handler caught, once; nothing when none.
    void rethrowFailure();

private:
    void fail(std::exception_ptr e) noexcept;

    std::exception_ptr failure_;
};

template <class F, class... Args>
std::unique_ptr<F> dll_NewForm(Args&&... args)
{
    return std::make_unique<F>(std::forward<Args>(args)...);
}

// Tag 0, modal show; returns the Tag the form ended with. A failure of a
// guarded handler is raised once the modal loop has ended (a form that failed
// before the show is not shown).
int dll_ShowModal(TDllForm& form);

// Creates the form, prepares it, shows it modally, reads it and frees it.
template <class F, class Prepare, class Read>
auto dll_RunForm(Prepare&& prepare, Read&& read)
{
    std::unique_ptr<F> form = dll_NewForm<F>();
    prepare(*form);
    const int tag = dll_ShowModal(*form);
    return read(*form, tag);
}

// --- Placement -------------------------------------------------------------

// Top-left corner for a form of size `form` put at `cursor`: moved left by
// its width when it would leave `screen` on the right, moved up by its height
// when its bottom would pass the bottom of `available` (the screen less the
// task bar), never above the top of `screen`.
QPoint dll_FormAtCursorPos(const QPoint& cursor, const QSize& form, const QRect& screen, const QRect& available);
// Puts the form at the mouse cursor (where the platform lets a window be placed).
void dll_FormAtCursor(QWidget* form);

// Global point of the form-relative point (x, y) of a form whose client
// area starts at clientOrigin (global).
QPoint dll_CursorToFormPos(const QPoint& clientOrigin, int x, int y);
// Moves the mouse cursor there (where the platform lets the cursor be moved).
void dll_CursorToForm(QWidget* form, int x, int y);

// Colours the gradient background by scheme 0-8; any other number changes nothing.
void dll_SetGradient(TDllGradient* gradient, int scheme);

// --- Export guard ----------------------------------------------------------

// Marks one export call: the outermost call (from the host) drops the texts
// returned by the previous call. Exports may call each other.
class TDllExportScope {
public:
    TDllExportScope();
    ~TDllExportScope();
    TDllExportScope(const TDllExportScope&) = delete;
    TDllExportScope& operator=(const TDllExportScope&) = delete;
};

// Shows an error that stopped an export (what may be null for an unknown exception).
void dll_ReportException(const char* exportName, const char* what) noexcept;

template <class R, class Body>
R dll_Guard(const char* exportName, R neutral, Body&& body) noexcept
{
    try {
        TDllExportScope scope;
        try {
            return body();
        } catch (const std::exception& e) {
            dll_ReportException(exportName, e.what());
        } catch (...) {
            dll_ReportException(exportName, nullptr);
        }
    } catch (...) {
    }
    return neutral;
}

template <class Body, class OnFail>
void dll_GuardVoid(const char* exportName, Body&& body, OnFail&& onFail) noexcept
{
    try {
        TDllExportScope scope;
        try {
            body();
            return;
        } catch (const std::exception& e) {
            dll_ReportException(exportName, e.what());
        } catch (...) {
            dll_ReportException(exportName, nullptr);
        }
        onFail();
    } catch (...) {
    }
}

template <class Body>
void dll_GuardVoid(const char* exportName, Body&& body) noexcept
{
    dll_GuardVoid(exportName, std::forward<Body>(body), [] {});
}
