/*
 * Builds a dialog's bottom button row and returns the layout with both buttons; the caller adds
 * the layout to the dialog and connects the buttons.
 */
#include "framework/dataui/okcancelrow.h"

#include "framework/dataui/silverbutton.h"
#include "framework/dataui/xibutton.h"

#include <QHBoxLayout>

TOkCancelRow OkCancelRow(QWidget* owner)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    const auto button = [owner, row](const char* name, const QString& text) {
        auto* b = NewSilverButton(owner, QString::fromLatin1(name), text);
        b->setFixedSize(110, 30);
        row->addWidget(b);
        return b;
    };
    // A braced initialiser evaluates left to right, so OK is added to the row before Anuluj.
    TOkCancelRow r{row, button("XiButton1", QStringLiteral("OK")), button("XiButton2", QStringLiteral("Anuluj"))};
    r.ok->setDefault(true);
    r.cancel->setCancel(true);
    return r;
}
