#pragma once
// The plain button of every window: a TXiButton in csNeoSilver with its
// object name (a layout key), its caption and, when given, its hint.
#include "framework/dataui/xibutton.h"

#include <QString>

class QWidget;

TXiButton* NewSilverButton(QWidget* parent, const QString& name, const QString& caption,
                           const QString& hint = QString());
