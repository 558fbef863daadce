/*
 * Edits the SMED procedure of one machine–mould link, the smed column of the link row found by
 * id_m and id_f, as rich text with a formatting toolbar and a position status bar. exec() first
 * calls Load. Load reads the row on the configuration's tool query in its own transaction, fills
 * the editor from RTF and primes a rowguard::Guard. If the read fails, the error is reported and
 * exec() returns Rejected without showing the window. Cursor and format changes drive
 * EditorSelectionChange, which syncs the toolbar under FUpdating so the toolbar handlers do not
 * write formats back. "OK" writes the document as RTF through the guard and sets Tag 10; any
 * failure is reported and the window stays open.
 */
#include "app/moulds/smed_editor.h"
#include "framework/dataui/numberspin.h"

#include "framework/core/ln_dialog.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/htmlabel.h"
#include "framework/dataui/okcancelrow.h"
#include "framework/dataui/xibutton.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/richtext/richtext.h"
#include "platform/richtext/rtf.h"

#include <QApplication>
#include <QComboBox>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace {

// The colours of the selector: the sixteen basic colours.
const QList<std::pair<QString, QColor>>& colours()
{
    // The order of this list fixes the combo indexes, and each QColor becomes item data for
    // findData.
    static const QList<std::pair<QString, QColor>> list = {
        {QStringLiteral("Czarny"), QColor(0, 0, 0)},         {QStringLiteral("Bordowy"), QColor(128, 0, 0)},
        {QStringLiteral("Zielony"), QColor(0, 128, 0)},      {QStringLiteral("Oliwkowy"), QColor(128, 128, 0)},
        {QStringLiteral("Granatowy"), QColor(0, 0, 128)},    {QStringLiteral("Purpurowy"), QColor(128, 0, 128)},
        {QStringLiteral("Morski"), QColor(0, 128, 128)},     {QStringLiteral("Szary"), QColor(128, 128, 128)},
        {QStringLiteral("Srebrny"), QColor(192, 192, 192)},  {QStringLiteral("Czerwony"), QColor(255, 0, 0)},
        {QStringLiteral("Limonkowy"), QColor(0, 255, 0)},    {QStringLiteral("Żółty"), QColor(255, 255, 0)},
        {QStringLiteral("Niebieski"), QColor(0, 0, 255)},    {QStringLiteral("Fuksja"), QColor(255, 0, 255)},
        {QStringLiteral("Błękitny"), QColor(0, 255, 255)},   {QStringLiteral("Biały"), QColor(255, 255, 255)},
    };
    return list;
}

tdb::Query& toolQuery()
{
    // The tool query comes from the configuration's database. A null query throws a tdb::Error,
    // which the callers turn into a message.
    tdb::Query* q = LorkanPlus->CFG->DB.TOOLIBQ;
    if (!q)
        throw tdb::Error(QStringLiteral("Baza danych nie jest podłączona."));
    return *q;
}

void restart(tdb::Transaction& t)
{
    // Any transaction still open on the shared query is rolled back quietly before a fresh one
    // starts, so each read or write runs in a transaction of its own.
    if (t.isActive())
        t.rollbackQuietly();
    t.start();
}

QString errorText(const std::exception& e)
{
    // A tdb::Error gives its own message; any other exception gives what() decoded as UTF-8.
    if (const auto* d = dynamic_cast<const tdb::Error*>(&e))
        return d->message();
    return QString::fromUtf8(e.what());
}

} // namespace

TSMED_Editor::TSMED_Editor(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("SMED_Editor"));
    setWindowTitle(QStringLiteral("Procedura SMED"));
    auto* outer = new QVBoxLayout(this);
    HTMLabel1 = new THTMLabel(this);
    HTMLabel1->setObjectName(QStringLiteral("HTMLabel1"));
    outer->addWidget(HTMLabel1);

    auto* bar = new QHBoxLayout;
    // Buttons take no focus, so a click leaves the focus and the selection in the editor that the
    // button acts on.
    const auto tool = [this, bar](const char* name, const QString& text, const QString& hint, bool checkable) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setToolTip(hint);
        b->setCheckable(checkable);
        b->setFocusPolicy(Qt::NoFocus);
        bar->addWidget(b);
        return b;
    };
    BoldButton = tool("BoldButton", QStringLiteral("B"), QStringLiteral("Pogrubienie"), true);
    ItalicButton = tool("ItalicButton", QStringLiteral("I"), QStringLiteral("Kursywa"), true);
    UnderlineButton = tool("UnderlineButton", QStringLiteral("U"), QStringLiteral("Podkreślenie"), true);
    // Each of the three style buttons shows its letter in the style it toggles.
    for (auto [b, setter] : {std::pair{BoldButton, &QFont::setBold}, std::pair{ItalicButton, &QFont::setItalic},
                             std::pair{UnderlineButton, &QFont::setUnderline}}) {
        QFont f = b->font();
        (f.*setter)(true);
        b->setFont(f);
    }
    FontName = new QFontComboBox(this);
    FontName->setObjectName(QStringLiteral("FontName"));
    FontName->setToolTip(QStringLiteral("Czcionka"));
    bar->addWidget(FontName);
    FontSize = new TWholeSpin(this);
    FontSize->setObjectName(QStringLiteral("FontSize"));
    FontSize->setToolTip(QStringLiteral("Rozmiar czcionki"));
    FontSize->setRange(1, 200);
    FontSize->setValue(10);
    bar->addWidget(FontSize);
    ColorBox = new QComboBox(this);
    ColorBox->setObjectName(QStringLiteral("ColorBox"));
    ColorBox->setToolTip(QStringLiteral("Kolor czcionki"));
    for (const auto& [name, colour] : colours()) {
        QPixmap swatch(12, 12);
        swatch.fill(colour);
        ColorBox->addItem(QIcon(swatch), name, colour);
    }
    bar->addWidget(ColorBox);
    LeftAlign = tool("LeftAlign", QStringLiteral("Lewo"), QStringLiteral("Do lewej"), true);
    CenterAlign = tool("CenterAlign", QStringLiteral("Środek"), QStringLiteral("Wyśrodkuj"), true);
    RightAlign = tool("RightAlign", QStringLiteral("Prawo"), QStringLiteral("Do prawej"), true);
    // Tag codes are 0 left, 1 right and 2 centre; AlignButtonClick and EditorSelectionChange use
    // the same codes.
    for (auto [b, tag] : {std::pair{LeftAlign, 0}, std::pair{CenterAlign, 2}, std::pair{RightAlign, 1}})
        b->setProperty("Tag", tag);
    BulletsButton = tool("BulletsButton", QStringLiteral("•"), QStringLiteral("Wypunktowanie"), true);
    CutButton = tool("CutButton", QStringLiteral("Wytnij"), QStringLiteral("Wytnij"), false);
    CopyButton = tool("CopyButton", QStringLiteral("Kopiuj"), QStringLiteral("Kopiuj"), false);
    PasteButton = tool("PasteButton", QStringLiteral("Wklej"), QStringLiteral("Wklej"), false);
    UndoButton = tool("UndoButton", QStringLiteral("Cofnij"), QStringLiteral("Cofnij"), false);
    bar->addStretch();
    outer->addLayout(bar);

    Editor = new QTextEdit(this);
    Editor->setObjectName(QStringLiteral("Editor"));
    Editor->setAcceptRichText(true);
    outer->addWidget(Editor, 1);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    StatusPanel0 = new QLabel(this);
    StatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    StatusPanel0->setMinimumWidth(140);
    StatusPanel1 = new QLabel(this);
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    StatusBar->addWidget(StatusPanel0);
    StatusBar->addWidget(StatusPanel1, 1);
    outer->addWidget(StatusBar);

    const TOkCancelRow okRow = OkCancelRow(this);
    XiButton1 = okRow.ok;
    XiButton2 = okRow.cancel;
    outer->addLayout(okRow.row);

    connect(XiButton1, &QAbstractButton::clicked, this, &TSMED_Editor::XiButton1Click);
    connect(XiButton2, &QAbstractButton::clicked, this, &TSMED_Editor::XiButton2Click);
    // Cursor moves and format changes resync the whole toolbar, while a text change only refreshes
    // the status bar.
    connect(Editor, &QTextEdit::cursorPositionChanged, this, &TSMED_Editor::EditorSelectionChange);
    connect(Editor, &QTextEdit::currentCharFormatChanged, this, &TSMED_Editor::EditorSelectionChange);
    connect(Editor, &QTextEdit::textChanged, this, &TSMED_Editor::UpdateCurPos);
    connect(FontName, &QFontComboBox::currentFontChanged, this, &TSMED_Editor::FontNameChange);
    connect(FontSize, &QSpinBox::valueChanged, this, &TSMED_Editor::FontSizeChange);
    connect(ColorBox, &QComboBox::currentIndexChanged, this, &TSMED_Editor::ColorBoxChange);
    connect(BoldButton, &QToolButton::clicked, this, &TSMED_Editor::BoldButtonClick);
    connect(ItalicButton, &QToolButton::clicked, this, &TSMED_Editor::ItalicButtonClick);
    connect(UnderlineButton, &QToolButton::clicked, this, &TSMED_Editor::UnderlineButtonClick);
    for (QToolButton* b : {LeftAlign, CenterAlign, RightAlign})
        connect(b, &QToolButton::clicked, this, [this, b] { AlignButtonClick(b->property("Tag").toInt()); });
    connect(BulletsButton, &QToolButton::clicked, this, &TSMED_Editor::BulletsButtonClick);
    connect(CutButton, &QToolButton::clicked, this, &TSMED_Editor::CutButtonClick);
    connect(CopyButton, &QToolButton::clicked, this, &TSMED_Editor::CopyButtonClick);
    connect(PasteButton, &QToolButton::clicked, this, &TSMED_Editor::PasteButtonClick);
    connect(UndoButton, &QToolButton::clicked, this, &TSMED_Editor::UndoButtonClick);
    resize(900, 640);
}

TSMED_Editor::~TSMED_Editor() = default;

// --- Reading and writing -------------------------------------------------------------------------------

TSMED_Editor::Link TSMED_Editor::ReadLink(int idm, int idf)
{
    tdb::Query& q = toolQuery();
    restart(q.transaction());
    try {
        // A link with no matching row leaves the returned Link as default-constructed.
        q.setSql(QStringLiteral("select L.* from maszyny_lF L where L.idm = :idm and L.idf=:idf "));
        q.setParam(QStringLiteral("idm"), idm);
        q.setParam(QStringLiteral("idf"), idf);
        q.exec();
        Link link;
        if (!q.eof()) {
            link.id = q.field(QStringLiteral("id")).asInt();
            link.smed = q.field(QStringLiteral("smed")).asVariant();
        }
        q.close();
        // The read is committed at once; on any exception the query is closed, the transaction
        // rolled back and the exception rethrown to the caller.
        q.transaction().commit();
        return link;
    } catch (...) {
        q.close();
        q.transaction().rollbackQuietly();
        throw;
    }
}

// Exceptions from ReadLink reach the caller unchanged, and a missing row or a NULL gives an empty
// array.
QByteArray TSMED_Editor::ReadSmed(int idm, int idf) { return ReadLink(idm, idf).smed.toByteArray(); }

bool TSMED_Editor::Load()
{
    QString failure;
    try {
        const Link link = ReadLink(id_m, id_f);
        FUpdating = true;
        richtext::readRtf(link.smed.toByteArray(), *Editor->document());
        // The freshly read text counts as unmodified.
        Editor->document()->setModified(false);
        FUpdating = false;
        linkId_ = link.id;
        guard_ = rowguard::Guard(QStringLiteral("maszyny_lf"));
        guard_.setCaption(QStringLiteral("smed"), QStringLiteral("Procedura"));
        // The guard keeps the stored value, which may be NULL, and, as the shown value, the
        // document written back as RTF. That is the same form XiButton1Click passes to update.
        guard_.opened({{QStringLiteral("smed"), link.smed}},
                      {{QStringLiteral("smed"), richtext::writeRtf(*Editor->document())}});
        return true;
    } catch (const std::exception& e) {
        failure = errorText(e);
    }
    // On failure the editor is emptied and the error text is escaped before it goes into the HTML
    // message.
    Editor->clear();
    LorkanPlus->D->OK_Stop(QStringLiteral("Nie udało się odczytać procedury<br>") + richtext::escape(failure));
    return false;
}

int TSMED_Editor::exec()
{
    // Tag is reset on every exec, so only a successful save leaves 10.
    Tag = 0;
    loaded_ = Load();
    if (!loaded_)
        return QDialog::Rejected;
    return TFormBase::exec();
}

void TSMED_Editor::showEvent(QShowEvent* e)
{
    TFormBase::showEvent(e);
    FormActivate();
}

void TSMED_Editor::FormActivate()
{
    // Nofirst limits the focus and cursor setup to the first show.
    if (Nofirst)
        return;
    Nofirst = true;
    // The text was read before the window showed.
    Editor->setFocus();
    Editor->moveCursor(QTextCursor::Start);
    EditorSelectionChange();
}

void TSMED_Editor::XiButton1Click()
{
    const QByteArray smed = richtext::writeRtf(*Editor->document());
    QString failure;
    try {
        tdb::Query& q = toolQuery();
        restart(q.transaction());
        try {
            // A false result from update rolls the transaction back. A row that has vanished gets
            // its own message; any other refusal shows the guard's error text.
            if (guard_.update(q.transaction(), linkId_, {{QStringLiteral("smed"), smed}})) {
                q.transaction().commit();
            } else {
                q.transaction().rollbackQuietly();
                failure = guard_.outcome() == rowguard::Outcome::Missing
                    ? QStringLiteral("Nie znaleziono powiązania maszyny z formą.<br>Mogło zostać usunięte przez "
                                     "innego użytkownika.")
                    : richtext::escape(guard_.error());
            }
        } catch (...) {
            // An exception during the write closes the query and rolls back before the outer catch
            // formats the message.
            q.close();
            q.transaction().rollbackQuietly();
            throw;
        }
    } catch (const std::exception& e) {
        failure = richtext::escape(errorText(e));
    }
    // With a failure the window stays open and the entered text is kept.
    if (!failure.isEmpty()) {
        LorkanPlus->D->OK_Stop(QStringLiteral("Nie udało się zapisać rekordu<br>") + failure);
        return;
    }
    Tag = 10;
    accept();
}

void TSMED_Editor::XiButton2Click() { reject(); }

// --- Text to toolbar -----------------------------------------------------------------------------------

void TSMED_Editor::EditorSelectionChange()
{
    FUpdating = true;
    const QTextCharFormat f = Editor->currentCharFormat();
    const QFont font = f.font();
    BoldButton->setChecked(font.bold());
    ItalicButton->setChecked(font.italic());
    UnderlineButton->setChecked(font.underline());
    FontName->setCurrentFont(font);
    // A font with no point size, where pointSizeF is not positive, shows as 10. Otherwise the size
    // is rounded, so 10.5 shows as 11, and kept at least 1.
    FontSize->setValue(qMax(1, qRound(font.pointSizeF() > 0 ? font.pointSizeF() : 10)));
    // A format with no foreground brush counts as black, so default text selects "Czarny". A
    // colour outside the list gives index -1, which leaves the combo blank, and ColorBoxChange
    // ignores that index.
    const QColor c = f.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : f.foreground().color();
    ColorBox->setCurrentIndex(ColorBox->findData(c));
    const QTextCursor cur = Editor->textCursor();
    const Qt::Alignment a = cur.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    // Centre is tested before right; any other horizontal alignment, such as justified, shows as
    // left.
    const int tag = (a & Qt::AlignHCenter) ? 2 : (a & Qt::AlignRight) ? 1 : 0;
    for (QToolButton* b : {LeftAlign, CenterAlign, RightAlign})
        b->setChecked(b->property("Tag").toInt() == tag);
    BulletsButton->setChecked(cur.currentList() != nullptr);
    FUpdating = false;
    UpdateCurPos();
}

void TSMED_Editor::UpdateCurPos()
{
    const QTextCursor cur = Editor->textCursor();
    // W is the 1-based position within the paragraph and K the 1-based paragraph number.
    StatusPanel0->setText(QStringLiteral("W:") + QString::number(cur.positionInBlock() + 1) + QStringLiteral("  K:")
                          + QString::number(cur.blockNumber() + 1));
    // characterCount includes the document's final paragraph separator, so one is subtracted and
    // an empty document shows 0.
    StatusPanel1->setText(QString::number(Editor->document()->characterCount() - 1) + QStringLiteral(" znaków"));
}

// --- Toolbar to text -----------------------------------------------------------------------------------

void TSMED_Editor::FontNameChange()
{
    if (FUpdating)
        return;
    // Only the family is set in the format, so merging leaves the other attributes of the
    // selection, or of the text typed next, unchanged.
    QTextCharFormat f;
    f.setFontFamilies({FontName->currentFont().family()});
    Editor->mergeCurrentCharFormat(f);
}

void TSMED_Editor::FontSizeChange()
{
    if (FUpdating)
        return;
    QTextCharFormat f;
    f.setFontPointSize(FontSize->value());
    Editor->mergeCurrentCharFormat(f);
}

void TSMED_Editor::ColorBoxChange()
{
    if (FUpdating || ColorBox->currentIndex() < 0)
        return;
    QTextCharFormat f;
    f.setForeground(ColorBox->currentData().value<QColor>());
    Editor->mergeCurrentCharFormat(f);
}

void TSMED_Editor::BoldButtonClick()
{
    if (FUpdating)
        return;
    QTextCharFormat f;
    // Bold is applied as a font weight, Bold or Normal, following the button's checked state.
    f.setFontWeight(BoldButton->isChecked() ? QFont::Bold : QFont::Normal);
    Editor->mergeCurrentCharFormat(f);
}

void TSMED_Editor::ItalicButtonClick()
{
    if (FUpdating)
        return;
    QTextCharFormat f;
    f.setFontItalic(ItalicButton->isChecked());
    Editor->mergeCurrentCharFormat(f);
}

void TSMED_Editor::UnderlineButtonClick()
{
    if (FUpdating)
        return;
    QTextCharFormat f;
    f.setFontUnderline(UnderlineButton->isChecked());
    Editor->mergeCurrentCharFormat(f);
}

void TSMED_Editor::AlignButtonClick(int tag)
{
    if (FUpdating)
        return;
    // Tag 2 maps to centre, 1 to right and anything else to left. The toolbar is then resynced so
    // exactly one alignment button stays checked.
    Editor->setAlignment(tag == 2 ? Qt::AlignHCenter : tag == 1 ? Qt::AlignRight : Qt::AlignLeft);
    EditorSelectionChange();
}

void TSMED_Editor::BulletsButtonClick()
{
    if (FUpdating)
        return;
    QTextCursor cur = Editor->textCursor();
    // A paragraph that is already in a list is left as it is rather than wrapped in a second list.
    if (BulletsButton->isChecked()) {
        if (!cur.currentList())
            cur.createList(QTextListFormat::ListDisc);
    } else {
        // Every paragraph of the selection leaves its list.
        QTextDocument* doc = Editor->document();
        // Walks every paragraph from the one holding the selection start through the one holding
        // its end. With no selection, that is just the current paragraph.
        QTextBlock block = doc->findBlock(cur.selectionStart());
        const QTextBlock last = doc->findBlock(cur.selectionEnd());
        // The edit block makes removing the whole selection from its lists a single undo step.
        cur.beginEditBlock();
        while (block.isValid()) {
            if (QTextList* list = block.textList()) {
                list->remove(block);
                QTextCursor bc(block);
                QTextBlockFormat bf = bc.blockFormat();
                // The indent is reset to 0 so a paragraph taken out of its list returns to the
                // margin.
                bf.setIndent(0);
                bc.setBlockFormat(bf);
            }
            if (block == last)
                break;
            block = block.next();
        }
        cur.endEditBlock();
    }
    // Resyncing unchecks or rechecks the button to match the paragraph's actual list state.
    EditorSelectionChange();
}

// Cut, copy, paste and undo go straight to the editor's own operations on its selection and
// clipboard.
void TSMED_Editor::CutButtonClick() { Editor->cut(); }
void TSMED_Editor::CopyButtonClick() { Editor->copy(); }
void TSMED_Editor::PasteButtonClick() { Editor->paste(); }
void TSMED_Editor::UndoButtonClick() { Editor->undo(); }
