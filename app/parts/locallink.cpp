/*
 * Builds the local-links dialog: kRows rows, each with a caption, a string box with a picker
 * button and an "Otwórz" button, all wired to handlers that get the row number n through the
 * lambda. exec runs FormActivate once, and FormActivate fills every row from the local INI file
 * through LinkKey(n, idF), so FO_Preset must set idF before exec. Picking a file writes it at once
 * through updateFile, which puts the in-memory INI back when the disk write fails. "Otwórz" passes
 * a row's text to resources::openLocal.
 */
#include "app/parts/locallink.h"

#include "app/parts/zasoby_paths.h"
#include "app/shell/utd_tools.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/silverbutton.h"
#include "framework/dataui/xibutton.h"
#include "platform/ini/meminifile.h"
#include "platform/richtext/richtext.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Set by the constructor and cleared by the destructor only while it still points at that
// instance, so an older dialog never clears a newer one's pointer.
TLocalLink* linki = nullptr;

namespace {

// Null when the configuration object is absent; the readers here then show empty rows and
// updateFile refuses to store.
TMemIniFile* localIni() { return LorkanPlus->CFG ? LorkanPlus->CFG->A.AppLIniFile.get() : nullptr; }

} // namespace

TLocalLink::TLocalLink(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("linki"));
    setWindowTitle(QStringLiteral("Linki lokalne"));
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setTextFormat(Qt::PlainText);
    Label2->setWordWrap(true);
    outer->addWidget(Label2);
    auto* g = new QGridLayout;
    g->setVerticalSpacing(2);
    // Rows run 1..kRows to match the INI keys and the arrays, whose element 0 stays null.
    for (int n = 1; n <= kRows; ++n) {
        auto* caption = new QLabel(QStringLiteral("Plik"), this);
        auto* e = new TMultiEdit(this);
        e->setObjectName(QStringLiteral("MultiEdit%1").arg(n));
        e->setMeMode(meString);
        e->setMeButton(true);
        e->setMinimumWidth(420);
        e->setFixedHeight(22);
        e->Tag = n;
        auto* b = NewSilverButton(this, QStringLiteral("XiButton%1").arg(n), QStringLiteral("Otwórz"));
        b->setProperty("Tag", n);
        caption->setBuddy(e);
        g->addWidget(caption, n - 1, 0);
        g->addWidget(e, n - 1, 1);
        g->addWidget(b, n - 1, 2);
        MultiEdit[n] = e;
        XiButton[n] = b;
        // n is captured by value, so each row's signals reach the handlers with that row's own
        // number.
        connect(e, &TMultiEdit::OnButtonClick, this, [this, n] { MultiEditButtonClick(n); });
        connect(b, &QAbstractButton::clicked, this, [this, n] { XiButtonClick(n); });
    }
    outer->addLayout(g);
    outer->addStretch();
    resize(600, 180);
    linki = this;
}

TLocalLink::~TLocalLink()
{
    if (linki == this)
        linki = nullptr;
}

// Example: row 2 with fid 15 gives "file_2_15".
QString TLocalLink::LinkKey(int n, int fid) { return QStringLiteral("file_%1_%2").arg(n).arg(fid); }

// Only the first id of the preset is kept; exec must come after it so FormActivate reads the rows
// of this id.
void TLocalLink::FO_Preset(const TFoPreset& p) { idF = p.id(0); }

int TLocalLink::exec()
{
    // Filled before the base exec starts the modal loop, so the rows show their stored values when
    // the window appears.
    FormActivate();
    return TFormBase::exec();
}

void TLocalLink::FormActivate()
{
    // first makes this run once per instance; later calls keep whatever the boxes hold, including
    // typed text that was never stored.
    if (first)
        return;
    first = true;
    Label2->setText(QStringLiteral("Linki do plików na tym komputerze dla  formy ") + TD_Tools->GetFormaName(idF));
    const TMemIniFile* ini = localIni();
    for (int n = 1; n <= kRows; ++n)
        MultiEdit[n]->setVString(ini ? ini->readString(Section(), LinkKey(n, idF), QString()) : QString());
}

void TLocalLink::MultiEditButtonClick(int n)
{
    if (n < 1 || n > kRows)
        return;
    // Not the platform's own dialog: the same one everywhere, and tests answer it.
    const QString current = MultiEdit[n]->vString();
    // Starts in the folder of the current name; an empty box lets the dialog pick its own start
    // folder.
    QFileDialog dlg(this, QStringLiteral("Wskaż plik"), current.isEmpty() ? QString() : QFileInfo(current).path());
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setFileMode(QFileDialog::ExistingFile);
    // Cancel or an empty selection leaves both the box and the INI file untouched.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    // Stored as an absolute path, so the link does not depend on the working directory.
    const QString file = QFileInfo(dlg.selectedFiles().constFirst()).absoluteFilePath();
    MultiEdit[n]->setVString(file);
    updateFile(n, file);
}

bool TLocalLink::updateFile(int n, const QString& file)
{
    TMemIniFile* ini = localIni();
    if (!ini)
        return false;
    const QString key = LinkKey(n, idF);
    // had and before are taken before the write so a failed save can restore the in-memory INI:
    // the old value is written back, or the key is removed if it did not exist before.
    const bool had = ini->valueExists(Section(), key);
    const QString before = ini->readString(Section(), key, QString());
    ini->writeString(Section(), key, file);
    if (ini->updateFile())
        return true;
    // The file keeps what it had, and so does the copy in memory.
    const QString reason = ini->errorString();
    if (had)
        ini->writeString(Section(), key, before);
    else
        ini->deleteKey(Section(), key);
    // The reason is escaped because the message is shown as rich text, where "<br>" breaks the
    // line.
    LorkanPlus->D->OK_Info(QStringLiteral("Nie udało się zapisać linku<br>") + richtext::escape(reason));
    return false;
}

void TLocalLink::XiButtonClick(int n)
{
    if (n < 1 || n > kRows)
        return;
    const QString path = MultiEdit[n]->vString();
    // A blank or whitespace-only box opens nothing; the untrimmed text is what gets opened.
    if (path.trimmed().isEmpty())
        return;
    resources::openLocal(path);
}
