#pragma once
// TReadRoadDialog: the road of a modal editor of one row whose first
// activation (FormActivate) runs in exec() before the editor shows. When
// that activation could not read (or prepare) the row (ReadFailed), the
// message is shown and the editor ends there, cancelled: its result
// cleared (ClearResult), Tag 0, rejected.
#include "framework/dataui/formbase.h"

#include <QString>

class TReadRoadDialog : public TFormBase {
    Q_OBJECT
public:
    ~TReadRoadDialog() override;

    int exec() override;
    bool ReadFailed() const { return readFailed_; }
    // Fills the controls once; the editor's own.
    virtual void FormActivate() = 0;

protected:
    explicit TReadRoadDialog(QWidget* parent);

    // The first activation could not read row; exec shows message.
    void ReadFailed(const QString& message);
    // The editor's result of a cancel: the saved id 0.
    virtual void ClearResult() = 0;
    // "Anuluj": nothing saved (ClearResult, Tag 0), rejected.
    void Cancel();

private:
    bool readFailed_ = false;
    QString readMessage_;
};
