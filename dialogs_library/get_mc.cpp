/*
 * A month list popup. Hovering moves the current row, and clicking stores that row in mc and
 * closes with the confirm tag. The export returns mc + 1, so months are numbered from 1.
 */
#include "dialogs_library/get_mc.h"

#include "lrv_api/lrv_exports.h"
#include "dialogs_library/dll_messages.h"
#include "dialogs_library/msg_kit.h"

#include <QListWidget>
#include <QVBoxLayout>

TLN_DLL_D_MC::TLN_DLL_D_MC()
{
    setObjectName(QStringLiteral("TLN_DLL_D_MC"));
    setWindowTitle(QStringLiteral("Mc"));
    setWindowFlag(Qt::Tool);
    resize(126, 208);

    HTMListBox1 = new QListWidget(this);
    HTMListBox1->setObjectName(QStringLiteral("HTMListBox1"));
    // Mouse tracking on both the list and its viewport is needed for itemEntered to fire while no
    // button is pressed.
    HTMListBox1->setMouseTracking(true);
    HTMListBox1->viewport()->setMouseTracking(true);
    dll_FillMonths(HTMListBox1);
    connect(HTMListBox1, &QListWidget::itemEntered, this, [this](QListWidgetItem* it) { HTMListBox1->setCurrentItem(it); });
    connect(HTMListBox1, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) {
        // row is 0-based, for example 0 for the first month; the export adds 1.
        mc = HTMListBox1->row(it);
        endWithTag(dll_TagConfirmed);
    });

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(HTMListBox1);
}

LRV_EXPORT int32_t QDLLdialog_get_mc(uint8_t m)
{
    // If the guard fails, the returned value is the input month plus one.
    return dll_Guard("QDLLdialog_get_mc", int32_t(m) + 1, [&] {
        return dll_RunForm<TLN_DLL_D_MC>(
            [&](TLN_DLL_D_MC& f) {
                // mc starts as m, so closing without a click returns m + 1 unchanged; for example,
                // m = 3 returns 4. Only rows 0 to 11 are preselected.
                f.mc = m;
                if (m < 12)
                    f.HTMListBox1->setCurrentRow(m);
                dll_FormAtCursor(&f);
            },
            [&](TLN_DLL_D_MC& f, int) { return int32_t(f.mc) + 1; });
    });
}
