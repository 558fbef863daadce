#include "dialogs_library/usr_kit.h"

#include "framework/dataui/vxdbgrid.h"
#include "lrv_api/lrv_exports.h"
#include "framework/util/myfibdatabase.h"
#include "framework/util/vsys.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>

const char* const usr_ListColumns = "id, nazwisko, imie, funkcja, wydzial, w_id, profil, profiln, status, k1, k2, opis";

void usr_SetUpGrid(TVXDBGrid* grid, tdb::DataSet* ds, int idWidth)
{
    grid->setDataSet(ds);
    grid->setColumns({QStringLiteral("ID"), QStringLiteral("NAZWISKO"), QStringLiteral("IMIE"),
                      QStringLiteral("FUNKCJA"), QStringLiteral("WYDZIAL"), QStringLiteral("PROFILN")});
    grid->Column_As_string(QStringLiteral("ID"), QStringLiteral("ID"), idWidth, 0, 0);
    grid->Column_As_string(QStringLiteral("NAZWISKO"), QStringLiteral("Nazwisko"), 120, 0, 0);
    grid->Column_As_string(QStringLiteral("IMIE"), QStringLiteral("Imie"), 90, 0, 0);
    grid->Column_As_string(QStringLiteral("FUNKCJA"), QStringLiteral("Funkcja"), 110, 0, 0);
    grid->Column_As_string(QStringLiteral("WYDZIAL"), QStringLiteral("Wydział"), 110, 0, 0);
    grid->Column_As_string(QStringLiteral("PROFILN"), QStringLiteral("Profil"), 100, 0, 0);
    grid->SetStyl(1, true);
    grid->setDrawColumnCellHandler([grid, ds](QPainter* p, QStyleOptionViewItem& o, const QModelIndex& i) {
        const int statusCol = ds->fieldIndex(QStringLiteral("STATUS"));
        const int status = statusCol >= 0 && i.row() < ds->rowCount() ? ds->field(i.row(), statusCol).asInt() : 0;
        if (status == 1 || status == 2) {
            o.font.setBold(true);
            o.palette.setColor(QPalette::Text, status == 1 ? Qt::blue : Qt::red);
        }
        if (o.state & QStyle::State_Selected) {
            for (auto group : {QPalette::Active, QPalette::Inactive}) {
                o.palette.setColor(group, QPalette::Highlight, QColor(0x00, 0x00, 0xA0));
                o.palette.setColor(group, QPalette::HighlightedText, Qt::white);
            }
        }
        grid->DefaultDrawColumnCell(p, o, i);
    });
}

QByteArray usr_ReadPhoto(tdb::Database& db, int id)
{
    QByteArray bytes;
    tdb::Query q(db);
    if (!Vsys->myFib.GetBlob(q, id, QStringLiteral("ln_users"), QStringLiteral("bl"), bytes))
        bytes.clear();
    return bytes;
}

void usr_ShowPhoto(QLabel* label, const QByteArray& bytes)
{
    QPixmap pm;
    if (bytes.isEmpty() || !pm.loadFromData(bytes)) {
        label->clear();
        return;
    }
    label->setPixmap(pm.scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

QString usr_JoinedText(const QString& nazwisko, const QString& imie, const QString& funkcja, const QString& wydzial)
{
    const QString gap = QStringLiteral("  ");
    return nazwisko + gap + imie + gap + funkcja + gap + wydzial;
}

bool usr_PickDepartment(Firebird::IAttachment* att, const TUsrModel& m, int& id, QString& fraza)
{
    const QByteArray wname = m.w_sl_wname.toUtf8(), kod = m.w_sl_kod.toUtf8(), fr = m.w_sl_fraza.toUtf8();
    TDLL_Params p{};
    for (const char*& s : p.s)
        s = "";
    p.s[0] = wname.constData();
    p.s[1] = kod.constData();
    p.s[2] = fr.constData();
    p.i[0] = m.w_sl;
    TDLL_PickResult r{};
    QDLLDICF1(&r, att, p);
    id = int(r.id);
    fraza = r.s0 ? QString::fromUtf8(r.s0) : QString();
    return r.id != 0;
}
