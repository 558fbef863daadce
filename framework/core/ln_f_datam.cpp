#include "framework/core/ln_f_datam.h"

TLN_F_DataM* LN_F_DataM = nullptr;

TLN_F_DataM::TLN_F_DataM(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LN_F_DataM"));
}
