#pragma once
// The framework's data-module form, the home of resources shared by the
// framework's services. Created once by the configuration start; never shown.
#include <QWidget>

class TLN_F_DataM : public QWidget {
    Q_OBJECT
public:
    explicit TLN_F_DataM(QWidget* parent = nullptr);
};

// Set by TLNConfig::Start; lives until the process ends.
extern TLN_F_DataM* LN_F_DataM;
