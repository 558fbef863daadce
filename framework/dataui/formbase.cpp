#include "framework/dataui/formbase.h"

#include <QApplication>
#include <QPointer>
#include <QWindow>

TFormBase::TFormBase(QWidget* parent) : QDialog(parent) {}

TFormBase::~TFormBase() = default;

int TFormBase::exec()
{
    if (isVisible())
        return QDialog::exec();
    const bool deleteOnClose = testAttribute(Qt::WA_DeleteOnClose);
    const bool wasShowModal = testAttribute(Qt::WA_ShowModal);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_ShowModal, true);
    setResult(0);
    const QPointer<TFormBase> guard(this);
    show();
    if (!guard)
        return QDialog::Rejected;
    if (!isVisible()) {
        // Hidden inside its own show, before the platform window came up:
        // that window goes too, or it would stay modal over the others.
        if (QWindow* w = windowHandle())
            w->hide();
        setAttribute(Qt::WA_ShowModal, wasShowModal);
        const int r = result();
        if (deleteOnClose)
            deleteLater();
        return r;
    }
    setAttribute(Qt::WA_DeleteOnClose, deleteOnClose);
    // Shown already: QDialog::exec only runs the loop; it keeps the modal
    // attribute it finds, which is given back here.
    const int r = QDialog::exec();
    if (guard)
        guard->setAttribute(Qt::WA_ShowModal, wasShowModal);
    return r;
}

QWidget* TFormBase::activeParent()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}
