#include "framework/dataui/formbase.h"

#include <QApplication>

TFormBase::TFormBase(QWidget* parent) : QDialog(parent) {}

TFormBase::~TFormBase() = default;

QWidget* TFormBase::activeParent()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}
