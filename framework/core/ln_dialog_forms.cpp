// The dialog service's operations on the framework's own forms, and the
// edit-panel hooks it installs.
#include "framework/core/ln_dialog.h"

#include "framework/core/ln_vcl.h"
#include "framework/core/xlorkanplus.h"

#include "framework/dataui/advmemoedit.h"
#include "framework/dataui/ainfoform.h"
#include "framework/dataui/checklistform.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/stringlistview.h"

#include <QFile>

// The form is built from check_list_set and sized to width and height. The result is true only
// when the form ends with Tag 10.
bool TLN_Dialog::CheckList(int width, int height)
{
    TLN_D_CheckListForm form(check_list_set);
    form.resize(width, height);
    form.exec();
    return form.Tag == 10;
}

void TLN_Dialog::StringListView(const QString& nazwa, const QStringList& s)
{
    TLN_D_StringListView form(nazwa, s);
    form.exec();
}

// A missing or unreadable file shows nothing. A trailing newline would leave one empty last line,
// which is dropped.
void TLN_Dialog::TxtFileView(const QString& filename, const QString& wname)
{
    QFile f(filename);
    if (!f.exists() || !f.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    StringListView(wname, lines);
}

QString TLN_Dialog::ADVMemoEdit(const QString& s)
{
    return ADVMemoEditEx(s, QStringLiteral("memo"), 600, 400, false);
}

// Syntax highlighting is on unless DisableSyntax is set. Any end other than Tag 10 returns "",
// which looks the same as an emptied text.
QString TLN_Dialog::ADVMemoEditEx(const QString& s, const QString& aCaption, int aWidth, int aHeight, bool DisableSyntax)
{
    TLN_D_ADVMemoEdit form(s, aCaption);
    form.resize(aWidth, aHeight);
    LorkanPlus->VCL->ADVMemoSet(form.AdvMemo1(), !DisableSyntax);
    form.exec();
    return form.Tag == 10 ? form.text() : QString();
}

// The answer is whatever the form leaves in its result field after exec.
QString TLN_Dialog::InfoBoxAnchor(const QString& aInfo, const QString& aCaption, bool use_anuluj)
{
    TLN_D_AINFO form;
    form.Build(aInfo, aCaption, use_anuluj);
    form.exec();
    return form.result;
}

// The hooks capture this, so this object must outlive every edit panel that can call them.
void TLN_Dialog::RegisterDialogForComponents()
{
    // The calculators get limits they do not use.
    MultiEditFloatCalcHook = [this](const QString& caption, double, double, double value) {
        return MiniCalc(caption, value);
    };
    // The calculator's answer is rounded half-even, so 2.5 becomes 2 and 3.5 becomes 4.
    MultiEditIntCalcHook = [this](const QString& caption, int, int, int value) {
        return RoundHalfEven(MiniCalc(caption, double(value)));
    };
    MultiEditDateHook = [this](const QString& caption, double start) { return GetDate(caption, start); };
    MultiEditDateTimeHook = [this](const QString& caption, double start) { return GetDateTime(caption, start); };
}
