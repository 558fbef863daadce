/*
 * Keeps the text and calls the shared hook only when an assignment really changes it.
 */
#include "framework/util/reportedtext.h"

namespace {
TReportedText::ChangeHook g_hook = nullptr;
} // namespace

void TReportedText::setChangeHook(ChangeHook hook) { g_hook = hook; }

TReportedText& TReportedText::operator=(const QString& text)
{
    if (text == text_)
        return *this;
    text_ = text;
    if (g_hook)
        g_hook();
    return *this;
}
