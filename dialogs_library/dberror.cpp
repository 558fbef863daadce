/*
 * Dialog shown when a database connection fails: a heading, the database name and address, the
 * returned error text, and the connection's ini file in a highlighted memo that a check box can
 * unlock. Build fills the controls and loads the file. OK offers to save memo edits before
 * closing. Two buttons give the same text report from Report, one to a file and one to the
 * clipboard. QDLLDBError1 is the exported entry: it builds the form from four parameter strings,
 * centres it and runs it.
 */
#include "dialogs_library/dberror.h"

#include "dialogs_library/dll_common.h"
#include "dialogs_library/dll_messages.h"
#include "dialogs_library/formkit.h"
#include "dialogs_library/msg_kit.h"
#include "framework/dataui/xibutton.h"
#include "dialogs_library/inihighlighter.h"
#include "lrv_api/lrv_exports.h"
#include "platform/shell/filedialogfolder.h"
#include "platform/shell/wholefile.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDate>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The rule line that divides the sections of the report.
const QString kRule = QString(43, QLatin1Char('-'));

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

TLN_DLL_D_DBERROR1::TLN_DLL_D_DBERROR1()
{
    setObjectName(QStringLiteral("TLN_DLL_D_DBERROR1"));
    resize(706, 530);
    gradient = new TDllGradient(this);

    auto* heading = new QLabel(QStringLiteral("Brak połączenia z bazą danych "), this);
    heading->setFont(QFont(QStringLiteral("Arial"), 27, QFont::Bold));
    auto* picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Edit1->setFrame(false);

    Label6 = new QLabel(this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setTextFormat(Qt::PlainText);
    Label6->setWordWrap(true);
    Label6->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label6->setStyleSheet(QStringLiteral("color: navy; background: white;"));
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(Label6);
    scroll->setStyleSheet(QStringLiteral("background: white;"));
    scroll->setMinimumHeight(70);

    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setReadOnly(true);
    Edit2->setFrame(false);
    CheckBox1 = new QCheckBox(QStringLiteral("Odblokuj edycje"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setStyleSheet(QStringLiteral("background: yellow;"));
    CheckBox1->hide();

    // The memo stays read-only until CheckBox1 is ticked; the check box is shown only when the
    // file has loaded.
    AdvMemo1 = new QPlainTextEdit(this);
    AdvMemo1->setObjectName(QStringLiteral("AdvMemo1"));
    AdvMemo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    AdvMemo1->setFont(TIniHighlighter::memoFont(11));
    AdvMemo1->setReadOnly(true);
    new TIniHighlighter(AdvMemo1->document(), TIniHighlighter::Look{13, false, QColor(0, 0x80, 0)});

    auto* ok = msg_Button(QStringLiteral("OK"), this);
    auto* toFile = msg_Button(QStringLiteral("Raport do pliku TXT"), this);
    auto* toClipboard = msg_Button(QStringLiteral("Raport do schowka"), this);
    toFile->setMinimumWidth(150);
    toClipboard->setMinimumWidth(150);

    connect(ok, &QAbstractButton::clicked, this, &TLN_DLL_D_DBERROR1::okClicked);
    connect(toFile, &QAbstractButton::clicked, this, &TLN_DLL_D_DBERROR1::reportToFile);
    connect(toClipboard, &QAbstractButton::clicked, this, &TLN_DLL_D_DBERROR1::reportToClipboard);
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) { AdvMemo1->setReadOnly(!on); });
    // Any change sets zmiana, including the setPlainText done by Build. This is why Build clears
    // zmiana after filling the memo.
    connect(AdvMemo1, &QPlainTextEdit::textChanged, this, [this] { zmiana = true; });

    auto* top = new QHBoxLayout;
    top->addWidget(heading, 1);
    top->addWidget(picture);
    auto* iniLine = new QHBoxLayout;
    iniLine->addWidget(Edit2, 1);
    iniLine->addWidget(CheckBox1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addStretch();
    buttons->addWidget(toFile);
    buttons->addWidget(toClipboard);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(10, 10, 10, 10);
    lay->addLayout(top);
    lay->addWidget(caption(QStringLiteral("Program próbował połączyć się z bazą danych o nazwie i adresie"), this));
    lay->addWidget(Edit1);
    lay->addWidget(caption(QStringLiteral("Zwrócono następujący opis błędu"), this));
    lay->addWidget(scroll);
    lay->addWidget(caption(QStringLiteral("Plik ini z konfiguracją połączenia"), this));
    lay->addLayout(iniLine);
    lay->addWidget(AdvMemo1, 1);
    lay->addLayout(buttons);
}

void TLN_DLL_D_DBERROR1::Build(const QString& caption, const QString& baseName, const QString& error, const QString& iniFile)
{
    dll_SetGradient(gradient, 1);
    setWindowTitle(caption);
    Edit1->setText(baseName);
    Label6->setText(error);
    iniPath_ = iniFile;
    // isFile is checked first, so load is never tried on a missing path or a directory. When
    // loaded_ is false, the check box stays hidden and OK never offers to save.
    loaded_ = QFileInfo(iniFile).isFile() && text_.load(iniFile);
    if (loaded_) {
        Edit2->setText(iniFile);
        AdvMemo1->setPlainText(text_.text());
        CheckBox1->show();
    } else {
        Edit2->setText(QStringLiteral("Nie znaleziono pliku INI [ ") + iniFile + QStringLiteral(" ]"));
        AdvMemo1->clear();
        CheckBox1->hide();
    }
    // Every Build leaves the memo locked, even when a previous run unlocked it.
    AdvMemo1->setReadOnly(true);
    zmiana = false;
}

// The report gives a header with the date and application path, the database, the error lines
// between rule lines, then the ini path and the ini text.
QStringList TLN_DLL_D_DBERROR1::Report() const
{
    QStringList r;
    r << QStringLiteral("Raport o błędnym połączeniu wygenerowany ") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))
      << QStringLiteral("Aplikacja: ") + QCoreApplication::applicationFilePath()
      << QStringLiteral("Aplikacja usiłowała podłączyć się do bazy ") + Edit1->text()
      << kRule << QStringLiteral("Kod błędu:") << kRule;
    r << Label6->text().split(QLatin1Char('\n'));
    r << kRule << QStringLiteral("plik ini: ") + Edit2->text();
    // Without a loaded file the memo is empty and no ini lines are added.
    if (!AdvMemo1->document()->isEmpty()) {
        // The stored login never leaves the dialog: its value is cut off.
        for (const QString& line : AdvMemo1->toPlainText().split(QLatin1Char('\n')))
            r << (TIniMemoText::isKeyLine(line) ? TIniMemoText::withoutValue(line) : line);
    }
    return r;
}

// A save is offered only when the text changed and the file had loaded. A failed write reports the
// error and keeps the dialog open; declining the save closes it without writing.
void TLN_DLL_D_DBERROR1::okClicked()
{
    if (zmiana && loaded_ && dll_YesNo(QStringLiteral("Zmieniono plik ini. Zapisać zmiany ?"))) {
        QString error;
        // Edit2 holds the ini path whenever loaded_ is true, so the file is written back where it
        // was read.
        if (!text_.save(Edit2->text(), AdvMemo1->toPlainText(), &error)) {
            dll_WriteFailed(Edit2->text(), error);
            return;
        }
    }
    endWithTag(dll_TagConfirmed);
}

void TLN_DLL_D_DBERROR1::reportToFile()
{
    QFileDialog dlg(this);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setNameFilter(QStringLiteral("Plik tekstowy (*.txt)"));
    dlg.setDefaultSuffix(QStringLiteral("txt"));
    shell::startFileDialogIn(dlg);
    // Cancelling or choosing no file returns silently.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    const QString path = dlg.selectedFiles().constFirst();
    // The lines are joined with CRLF, with one after the last line as well, and written as UTF-8.
    const QByteArray bytes = (Report().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    QString reason;
    if (!shell::writeWholeFile(path, bytes, &reason))
        dll_WriteFailed(path, reason);
}

void TLN_DLL_D_DBERROR1::reportToClipboard()
{
    QApplication::clipboard()->setText(Report().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

LRV_EXPORT int32_t QDLLDBError1(TDLL_Params p)
{
    // The work runs through dll_Guard under the export's name, with int32_t(1) as the value it is
    // given. The form's result maps to 1 whatever tag closed it.
    return dll_Guard("QDLLDBError1", int32_t(1), [&] {
        return dll_RunForm<TLN_DLL_D_DBERROR1>(
            [&](TLN_DLL_D_DBERROR1& f) {
                // The four parameter strings are, in order, the caption, the database name, the
                // error text and the ini path.
                f.Build(dll_PCharToStr(p.s[0]), dll_PCharToStr(p.s[1]), dll_PCharToStr(p.s[2]), dll_PCharToStr(p.s[3]));
                dll_CenterOnScreen(&f);
            },
            [](TLN_DLL_D_DBERROR1&, int) { return int32_t(1); });
    });
}
