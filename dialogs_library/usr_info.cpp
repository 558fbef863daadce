/*
 * User card tool window. The constructor lays out the rich-text label, a fixed-size photo label
 * and OK. Build reads one ln_users row in a read-only transaction and fills the label with
 * CardHtml. It loads the photo only when that row was found, then sizes the window to its content.
 * The export builds and runs the form through dll_RunForm and ignores the tag it ends with.
 */
#include "dialogs_library/usr_info.h"

#include "dialogs_library/msg_kit.h"
#include "dialogs_library/usr_kit.h"
#include "framework/dataui/htmlabel.h"
#include "framework/dataui/xibutton.h"
#include "lrv_api/lrv_exports.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/richtext/richtext.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <stdexcept>

TQ_DLL_USR_UINFO::TQ_DLL_USR_UINFO()
{
    setObjectName(QStringLiteral("TQ_DLL_USR_UINFO"));
    setWindowTitle(QStringLiteral("Info"));
    msg_ToolWindow(this);
    HTMLabel1 = new THTMLabel(this);
    HTMLabel1->setObjectName(QStringLiteral("HTMLabel1"));
    HTMLabel1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    HTMLabel1->setMinimumWidth(300);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(152, 180);
    Image1->setAlignment(Qt::AlignCenter);
    XiButton_ok = msg_Button(QStringLiteral("OK"), this);

    auto* top = new QHBoxLayout;
    top->addWidget(HTMLabel1, 1);
    top->addWidget(Image1, 0, Qt::AlignTop);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(XiButton_ok);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top, 1);
    lay->addLayout(bottom);
    connect(XiButton_ok, &QAbstractButton::clicked, this, [this] { endWithTag(0); });
}

// Every value passes through richtext::escape, so markup in the data is shown as text. The name is
// followed by one line per field: the caption, an indent of 70, then the bold value. With all
// values empty the five captions still appear.
QString TQ_DLL_USR_UINFO::CardHtml(const QString& nazwisko, const QString& imie, const QString& profiln,
                                   const QString& funkcja, const QString& wydzial, const QString& k1,
                                   const QString& k2)
{
    using richtext::escape;
    QString html = QStringLiteral("<font size=\"14\" color=\"clBlue\"><b>") + escape(nazwisko) + QLatin1Char(' ')
        + escape(imie) + QStringLiteral("</b></font><br><br>");
    const auto line = [&](const char* caption, const QString& value) {
        html += QString::fromUtf8(caption) + QStringLiteral("<ind=\"70\"><b>") + escape(value)
            + QStringLiteral("</b><br>");
    };
    line("Profil", profiln);
    line("Funkcja", funkcja);
    line("Wydział", wydzial);
    line("Kontakt 1", k1);
    line("Kontakt 2", k2);
    return html;
}

void TQ_DLL_USR_UINFO::Build(Firebird::IAttachment* att, int id)
{
    if (!att)
        throw std::runtime_error("brak połączenia z bazą danych");
    db_.adopt(att, 3);
    bool found = false;
    // Database errors are only logged with the id; the form still opens with the card text unset
    // and no photo.
    try {
        tdb::Transaction tra(db_, tdb::TransactionOptions::readOnlyCommitted());
        tra.start();
        tdb::Query q(db_, tra);
        q.setSql(QStringLiteral("select ") + QLatin1String(usr_ListColumns)
                 + QStringLiteral(" from ln_users where id = :id "));
        q.setParam(QStringLiteral("id"), id);
        q.exec();
        if (!q.eof()) {
            // Fields are read by name, and usr_ListColumns selects all seven used here.
            const auto f = [&](const char* name) { return q.field(QString::fromLatin1(name)).asString(); };
            HTMLabel1->setHTMLText(CardHtml(f("nazwisko"), f("imie"), f("profiln"), f("funkcja"), f("wydzial"),
                                            f("k1"), f("k2")));
            found = true;
        }
        q.close();
        tra.commit();
    } catch (const tdb::Error& e) {
        qWarning("Karta użytkownika %d: %s", id, qPrintable(e.message()));
    }
    // The photo is read only for a found row, and only after the transaction above has committed.
    usr_ShowPhoto(Image1, found ? usr_ReadPhoto(db_, id) : QByteArray());
    // Sizing runs after the text and photo are set, so the window fits them.
    adjustSize();
}

LRV_EXPORT void QDLLUSR_UINFO(Firebird::IAttachment* db, int32_t userId)
{
    dll_GuardVoid("QDLLUSR_UINFO", [&] {
        // The closing tag is ignored and the callback returns 0.
        dll_RunForm<TQ_DLL_USR_UINFO>([&](TQ_DLL_USR_UINFO& f) { f.Build(db, userId); },
                                      [](TQ_DLL_USR_UINFO&, int) { return 0; });
    });
}
