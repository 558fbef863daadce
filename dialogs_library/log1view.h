#pragma once
// Event-log viewer (export QDLLLog1View): the rows of table log1 of one
// period and one event type (or all), newest first, each type in its own
// colours; printed as a list, and, when the host allows it, deleted.
//
// A delete removes what the list shows and nothing written after the list
// was read: the same type and period, ids up to the highest id listed.
#include "dialogs_library/dll_common.h"
#include "dialogs_library/dtselector_dll.h"
#include "lrv_api/dll_records.h"
#include "platform/db/database.h"

#include <memory>

class QComboBox;
class THTMLComboBox;
class TVXDBGrid;
class TXiButton;
namespace Firebird { class IAttachment; }
namespace report { class Report; }
namespace tdb { class DataSet; }

class TLN_DLL_Log1View : public TDllForm {
    Q_OBJECT
public:
    static constexpr int kMaxTypes = 20;

    TLN_DLL_Log1View();
    ~TLN_DLL_Log1View() override;

    int lpozycji = 0;                  // number k of event types
    QString rname[kMaxTypes + 1];      // 1..k: type names
    int32_t Rcolor[kMaxTypes + 1] = {};   // 1..k: row background ($00BBGGRR)
    int32_t Rcolorf[kMaxTypes + 1] = {};  // 1..k: font colour
    bool nosort = false;               // list rebuilds held while the form is prepared
    TDTSelector_dll DTSelector1;

    // Sets the form up from the export's arguments and reads the list.
    void Build(Firebird::IAttachment* att, const TDLL_ParamsEx& p, bool allowDelete);
    // Reads the list again for the type box and the period.
    void GetData();
    // The name of type te: empty outside 1..k.
    QString typeName(int te) const;

    void Print();
    void DeleteVisible();

private:
    // The type chosen in the box; 0 for "wszystko".
    int chosenType() const;
    std::unique_ptr<report::Report> listReport();

    bool allowDelete_ = false;
    tdb::Database db_;
    std::unique_ptr<tdb::DataSet> ds_;
    QComboBox* ComboBox1;
    THTMLComboBox* HTMLComboBox1;
    TVXDBGrid* XDBGrid1;
    TXiButton* XiButton_print;
    TXiButton* XiButton_delete;
};
