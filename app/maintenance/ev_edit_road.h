#pragma once
// TEV_EDIT_ROAD: the road every modal editor of one EV row takes (the
// failure, exploitation and warning editors, the order editor). The
// navigation object presets mode (0 add, 1 edit) and idd (ids[0]), shows it
// and reads idd_out: the saved row's id, 0 when cancelled.
//
// exec() runs the first activation before the editor shows; when that
// activation could not read the edited row (ReadFailed), the message is
// shown and the editor ends there, cancelled. Input errors are shown
// together in one box ("Niepoprawne dane"); a write through TEvWriter that
// fails is reported and the editor stays open.
#include "app/shell/utd_fo.h"
#include "framework/dataui/formbase.h"

#include <QString>
#include <QStringList>

#include <functional>

class TEvWriter;
namespace tdb { class Query; }

class TEV_EDIT_ROAD : public TFormBase, public ITD_FO_Form {
    Q_OBJECT
public:
    ~TEV_EDIT_ROAD() override;

    int mode = 0;        // 0 add, 1 edit
    int idd = 0;         // the row edited
    int idd_out = 0;     // the saved row, 0 when cancelled
    bool first = false;  // the first activation has run
    bool no_set = false; // on while the controls are being filled

    void FO_Preset(const TFoPreset& p) override;
    TFoResult FO_Result() const override;
    int exec() override;

    // Fills the controls once (first, no_set); the editor's own.
    virtual void FormActivate() = 0;

protected:
    explicit TEV_EDIT_ROAD(QWidget* parent);

    // The first activation could not read row idd; exec shows message.
    void ReadFailed(const QString& message);
    // The error lines (each "imgx3 ... <br>") in one box; false when there are none.
    static bool ShowErrors(const QStringList& lines);
    // Reads row id by the statement lines (parameter :param) in a read-only
    // transaction of the main database and hands it to fill. False with
    // message when the row is missing or the read fails; what names the row
    // in the message ("zdarzenia").
    static bool ReadOne(const QStringList& lines, const QString& param, int id, const QString& what,
                        const std::function<void(const tdb::Query&)>& fill, QString& message);
    // The person of a read row: the statement's name without the blank an
    // empty first name leaves, or, where it is NULL for a user that exists,
    // the user's display name.
    static QString PersonOf(const tdb::Query& q, const QString& nameColumn, const QString& idColumn);
    // write with a writer on the main database; a failure is reported with
    // the writer's error and gives false.
    static bool Write(const std::function<bool(TEvWriter&)>& write);

private:
    bool readFailed_ = false;
    QString readMessage_;
};
