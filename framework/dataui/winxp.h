#pragma once
// TWinXP: the theme component of a form. It draws nothing (Qt draws the
// desktop's themed style); it only guards its placement: its owner must be a
// window (a form or the main window) and holds at most one. Both failures
// throw std::runtime_error, so the form that would hold it does not load.
#include <QObject>

class QWidget;

class TWinXP : public QObject {
    Q_OBJECT
public:
    explicit TWinXP(QWidget* owner);

private:
    static QObject* checkedOwner(QWidget* owner);
};
