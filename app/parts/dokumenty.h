#pragma once
// TDOKUMENTY: the documents register (direct variant, window key 190) over
// table dokumenty: one row per paper document of a mould, with its kind (a
// phrase of dictionary 17 kept as text), whether it is present, where it and
// its copy are kept, and remarks. No lower tabs; the card shows the current
// document. Filters: the mould ("Forma"), MARK and "Tylko brakujące" (only
// missing documents).
//
// Editing (add, edit, clone, delete) needs a profile of at most 2, checked
// again when each action runs. A document outlives its mould: it is listed
// with an empty "Forma" until it gets another mould or is deleted.
#include "app/shell/directregister.h"

#include "platform/richtext/richtext.h"

#include <QString>

class QCheckBox;
class TMultiFiltr;
namespace tdb { class DataSet; }

class TDOKUMENTY : public TDirectRegister {
    Q_OBJECT
public:
    explicit TDOKUMENTY(QWidget* parent);
    ~TDOKUMENTY() override;

    // The icons of column "jest": 0 missing, 1 present.
    static const richtext::IconList& ImageList2();
    // "JEST" for jest 1, "BRAK" otherwise.
    static QString StatusText(int jest);

    void DeclareColumns(TVarlenDataObject& d) override;
    void AddFilters(TRegisterQuery& q) override;
    bool EditRefused() const override;
    int RunEditor(int mode, int id) override;
    void ds1_calcfields(tdb::DataSet& ds, int row) override;
    void CardFill() override;
    QList<TVDOPrintColumn> PrintColumns() override;
    void ExportColumns() override;
    void PrintTitles(QString& header, QString& header2) override;

    // --- Controls -------------------------------------------------------------------------
    TMultiFiltr* MultiFiltr1;   // "Forma"
    QCheckBox* CheckBox1;       // "Tylko brakujące"

private:
    // Column numbers of the calculated status, looked up once per query.
    struct CalcColumns {
        const tdb::DataSet* data = nullptr;
        int fields = -1;
        int jest = -1;
        int jd = -1;
    } calc_;
};
