#pragma once
// TEV_EDIT_ROAD: the road every modal editor of one EV row takes (the
// failure, exploitation and warning editors, the order editor). The
// navigation object presets mode (0 add, 1 edit) and idd (ids[0]), shows it
// and reads idd_out: the saved row's id, 0 when cancelled.
//
// On the road of TReadRoadDialog: the first activation runs before the
// editor shows, a row it could not read ends it cancelled (idd_out 0).
// Input errors are shown
// together in one box ("Niepoprawne dane"); a write through TEvWriter that
// fails is reported and the editor stays open.
//
// An edited row is saved through rowGuard: only the columns the editor
// changed are written; one of them that another workstation changed
// meanwhile, or the row deleted meanwhile, refuses the save and the editor
// keeps what was typed.
#include "app/shell/utd_fo.h"
#include "framework/core/readroad_dialog.h"
#include "framework/util/rowguard.h"

#include <QString>
#include <QStringList>

#include <QVariantMap>

#include <functional>
#include <initializer_list>
#include <utility>

class QLabel;
class QPlainTextEdit;
class QVBoxLayout;
class TEvWriter;
class TMultiEdit;
namespace tdb { class Query; }

class TEV_EDIT_ROAD : public TReadRoadDialog, public ITD_FO_Form {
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

protected:
    explicit TEV_EDIT_ROAD(QWidget* parent);

    // A cancel: idd_out 0.
    void ClearResult() override;

    // The editor's outer layout, begun with its bold heading (Label22) and
    // the line under it (Label23).
    QVBoxLayout* HeadedLayout(QLabel*& heading, QLabel*& second, const QString& headingText,
                              const QString& secondText);
    // Two columns of captioned fields added to outer, 12 px apart, the right
    // one rightStretch times as wide as the left.
    static void AddColumns(QVBoxLayout* outer, QVBoxLayout* left, QVBoxLayout* right, int rightStretch);
    // A one-line edit named name of kind typ (TMultiEditTyp), at least
    // minWidth wide, 22 high.
    TMultiEdit* NewEdit(const char* name, int typ, int minWidth = 200);
    // A text of the event (on parent, or none yet), up to its column's length.
    static QPlainTextEdit* NewMemo(const char* name, QWidget* parent);
    // The "BF" mark (Label51) beside the outside company, hidden until one is picked.
    QLabel* NewCompanyMark();
    // Row idd is saved: idd_out idd, Tag 10, accepted.
    void SaveDone();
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

    // Every column of q's row by name; of equal names the later one (the
    // event's own columns come after the joined ones).
    static QVariantMap RowValues(const tdb::Query& q);
    // Once the controls show row idd (read into readValues): shown what the
    // editor would write untouched, and the controls that name columns in a refusal.
    void GuardOpened(const QVariantMap& shown, std::initializer_list<std::pair<const char*, const QWidget*>> captions);
    // The update of row idd with the editor's values through rowGuard.
    bool WriteGuarded(const QVariantMap& values);

    QVariantMap readValues;   // RowValues of the edited row as read
    rowguard::Guard rowGuard{QStringLiteral("EV")};
};
