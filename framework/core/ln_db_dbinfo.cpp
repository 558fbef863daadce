/*
 * Builds a fixed-size modal form with one panel per database: the main one always, the photo and
 * files ones when the configuration uses them. Each panel shows the database name, its size in
 * bytes and a button that copies the name to the clipboard. The constructor calls databasePanel
 * once per database, which creates the widgets, returns them through out-parameters into the
 * public fields and wires the copy button. Panels of unused databases are built but hidden, and
 * the window height is summed from the shown panels' fixed heights.
 */
#include "framework/core/ln_db_dbinfo.h"

#include "framework/core/ln_wf.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/shell/clipboard.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Fixed height of each database panel; the constructor's window-height sum relies on every panel
// having exactly this height.
constexpr int kPanelHeight = 72;
constexpr int kOkPanelHeight = 44;
} // namespace

QString TLN_DB_DBINFO::sizeText(tdb::Database* db)
{
    if (!db || !db->isConnected())
        return QStringLiteral("?");
    // Any tdb::Error while reading the page info or formatting also yields "?", so the form still
    // opens when the size cannot be read.
    try {
        return tdb::formatFloat(double(db->pageInfo().bytes()), QStringLiteral("#,###,##0"));
    } catch (const tdb::Error&) {
        return QStringLiteral("?");
    }
}

QFrame* TLN_DB_DBINFO::databasePanel(const QString& objectName, const QString& caption, tdb::Database* db,
                                     QLineEdit** edit, QLabel** size, QPushButton** copy, const QString& editName,
                                     const QString& sizeName, const QString& copyName)
{
    // The panel is a child of the form, so Qt deletes it and everything inside it together with
    // the form.
    auto* panel = new QFrame(this);
    panel->setObjectName(objectName);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFixedHeight(kPanelHeight);
    auto* grid = new QVBoxLayout(panel);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->addWidget(new QLabel(caption, panel));
    auto* row = new QHBoxLayout;
    *edit = new QLineEdit(panel);
    (*edit)->setObjectName(editName);
    (*edit)->setReadOnly(true);
    (*edit)->setText(db ? db->params().database : QString());
    *size = new QLabel(sizeText(db), panel);
    (*size)->setObjectName(sizeName);
    (*size)->setMinimumWidth(110);
    (*size)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    *copy = new QPushButton(QStringLiteral("Kopiuj"), panel);
    (*copy)->setObjectName(copyName);
    // The slot captures the line edit itself rather than the out-parameter, so it copies whatever
    // text the edit holds at click time; the connection ends when the form is destroyed.
    QLineEdit* source = *edit;
    connect(*copy, &QPushButton::clicked, this, [source] { shell::setClipboardText(source->text()); });
    // Stretch factor 1 gives the name edit all spare width, while the size label keeps its
    // 110-pixel minimum.
    row->addWidget(*edit, 1);
    row->addWidget(*size);
    row->addWidget(*copy);
    grid->addLayout(row);
    return panel;
}

TLN_DB_DBINFO::TLN_DB_DBINFO(QWidget* parent)
    : TFormBase(parent)
{
    setObjectName(QStringLiteral("LN_DB_DBINFO"));
    const TLNConfig& cfg = *LorkanPlus->CFG;
    setWindowTitle(QStringLiteral("Lokalizacja baz programu ") + cfg.S.AppName);
    auto* layout = new QVBoxLayout(this);
    // Zero margins and spacing make the form's height exactly the sum of the fixed panel heights
    // computed below.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Each call fills one panel's edit, size label and copy button fields through the
    // out-parameters and gives them their object names.
    Panel1 = databasePanel(QStringLiteral("Panel1"), QStringLiteral("Baza danych"), cfg.DB.BaseDataBase, &Edit1,
                           &Label3, &XiButton2, QStringLiteral("Edit1"), QStringLiteral("Label3"),
                           QStringLiteral("XiButton2"));
    Panel2 = databasePanel(QStringLiteral("Panel2"), QStringLiteral("Baza  grafik"), cfg.DB.FOTODataBase, &Edit2,
                           &Label6, &XiButton3, QStringLiteral("Edit2"), QStringLiteral("Label6"),
                           QStringLiteral("XiButton3"));
    Panel3 = databasePanel(QStringLiteral("Panel3"), QStringLiteral("Baza plików"), cfg.DB.FileDataBase, &Edit3,
                           &Label9, &XiButton4, QStringLiteral("Edit3"), QStringLiteral("Label9"),
                           QStringLiteral("XiButton4"));
    // Hidden widgets take no room in the vertical layout, so only the shown panels stack.
    Panel2->setVisible(cfg.DB.Use_DataBase_Foto);
    Panel3->setVisible(cfg.DB.Use_DataBase_Files);
    layout->addWidget(Panel1);
    layout->addWidget(Panel2);
    layout->addWidget(Panel3);

    Panel_OK = new QFrame(this);
    Panel_OK->setObjectName(QStringLiteral("Panel_OK"));
    Panel_OK->setFixedHeight(kOkPanelHeight);
    auto* ok = new QHBoxLayout(Panel_OK);
    ok->addStretch();
    ButtonOK = new QPushButton(QStringLiteral("OK"), Panel_OK);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ok->addWidget(ButtonOK);
    layout->addWidget(Panel_OK);
    // The WF object is told the modal result 1 before accept() ends exec().
    connect(ButtonOK, &QPushButton::clicked, this, [this] {
        LorkanPlus->WF->WModalEnd(this, 1);
        accept();
    });

    // For example, with both photo and files databases used the height is 72 + 44 + 72 + 72 = 260
    // pixels; with neither it is 116.
    int height = kPanelHeight + kOkPanelHeight;
    if (cfg.DB.Use_DataBase_Foto)
        height += kPanelHeight;
    if (cfg.DB.Use_DataBase_Files)
        height += kPanelHeight;
    setFixedSize(560, height);
}

void TLN_DB_DBINFO::showEvent(QShowEvent* e)
{
    TFormBase::showEvent(e);
    // Set after the base handler runs, marking that the form has been shown at least once.
    Nofirst = true;
}
