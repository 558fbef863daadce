#pragma once
// Find and filter boxes of the root object (LorkanPlus->Filtry).
#include <QString>
#include <QStringList>

class QWidget;
class TLN_Filtry_Findbox1;
class TXiButton;
namespace tdb { class DataSet; }

class TLN_Filtry {
public:
    // The text describing the last filter built by the filter dialog.
    QString filter_label;

    // The find box on DS for the window with key idx: columns fields with
    // their labels names (same order, at most 21), dictionary sl (0: none);
    // made on first use and kept for the run, shown modally.
    void FindBox(int idx, tdb::DataSet& DS, int sl, const QStringList& names, const QStringList& fields);
    // The kept find box; null before the first FindBox.
    TLN_Filtry_Findbox1* FindBoxForm() const { return findbox_; }

    // The filter builder on DS for one opening: up to 11 columns fields with
    // their labels names, kinds modes ("S", "I", "F") and dictionary numbers sls.
    void filtrBox(int idx, tdb::DataSet& DS, const QStringList& names, const QStringList& fields,
                  const QStringList& modes, const QList<int>& sls);
    // filtrBox, then filter_label as control's hint; button enabled in the
    // rose scheme while DS stays filtered, else disabled.
    void filtrBoxButton(QWidget* control, TXiButton* button, int idx, tdb::DataSet& DS, const QStringList& names,
                        const QStringList& fields, const QStringList& modes, const QList<int>& sls);
    // Clears bF's hint, switches FIBDS's filter off and disables bR.
    void filtrButtonReset(QWidget* bF, TXiButton* bR, tdb::DataSet* FIBDS);

private:
    TLN_Filtry_Findbox1* findbox_ = nullptr;   // lives to the end of the run
};
