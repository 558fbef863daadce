#pragma once
// A program-wide text that passes every change on at once, to the one hook
// the crash log sets when it starts: a report written right after the change
// (a crash in the same handler, a freeze) already names the new value.
#include <QString>

class TReportedText {
public:
    using ChangeHook = void (*)();
    // One hook for every reported text; null for none.
    static void setChangeHook(ChangeHook hook);

    TReportedText& operator=(const QString& text);
    void clear() { *this = QString(); }

    const QString& text() const { return text_; }
    operator const QString&() const { return text_; }
    bool isEmpty() const { return text_.isEmpty(); }
    friend bool operator==(const TReportedText& a, const QString& b) { return a.text_ == b; }

private:
    QString text_;
};
