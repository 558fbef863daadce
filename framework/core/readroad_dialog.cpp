/*
 * The editor's first activation runs inside exec(), before the dialog shows. If that activation
 * reported a read failure, exec() shows the stored message, clears the result, sets Tag to 0 and
 * returns Rejected without ever showing the editor.
 */
#include "framework/core/readroad_dialog.h"

#include "framework/core/ln_dialog.h"
#include "framework/core/xlorkanplus.h"

TReadRoadDialog::TReadRoadDialog(QWidget* parent) : TFormBase(parent) {}

TReadRoadDialog::~TReadRoadDialog() = default;

int TReadRoadDialog::exec()
{
    FormActivate();
    if (readFailed_) {
        LorkanPlus->D->OK_Stop(readMessage_);
        Tag = 0;
        ClearResult();
        return QDialog::Rejected;
    }
    return TFormBase::exec();
}

void TReadRoadDialog::ReadFailed(const QString& message)
{
    readFailed_ = true;
    readMessage_ = message;
}

void TReadRoadDialog::Cancel()
{
    ClearResult();
    Tag = 0;
    reject();
}
