#pragma once
// TZASOBY: the disk-resources register (direct variant, window key 170) over
// table zasoby: one row per file below the base folder td_set.zpath, with
// its name, remarks, icon kind, stored relative path, index phrases of
// dictionary 15 and the moulds it belongs to. No card; the lower tabs are
// the index phrases with the resource's moulds beside them (slot 3) and
// "Akcja", which opens the file or its folder, or copies the file into a
// chosen folder.
//
// Rights: 20 opens the register (TTD_FO checks it); editing (records, index
// phrases, mould links) needs a profile of at most 2 and right 21; the file
// operations need right 22. Every action checks its right again when it
// runs. Nothing stored reaches a shell: files open as file URLs, and a copy
// writes only the chosen folder's file named after the stored path's last
// component. A relative path without a base folder opens and copies nothing.
#include "app/shell/directregister.h"
#include "app/shell/mouldlinkstab.h"

#include <QString>

class QLabel;
class THTMLabel;
class TMultiFiltr;
class TVXDBGrid;
class TXiButton;

class TZASOBY : public TDirectRegister {
    Q_OBJECT
public:
    explicit TZASOBY(QWidget* parent);
    ~TZASOBY() override;

    void DeclareColumns(TVarlenDataObject& d) override;
    void AddFilters(TRegisterQuery& q) override;
    void ResetFilters() override;
    bool EditRefused() const override;
    int RunEditor(int mode, int id) override;
    void AfterBuild() override;
    void BeforeFirstQuery() override;
    void GetData_Indeks() override;
    void FillImmediateTabs() override;

    // The moulds of the current resource (slot 3).
    void GetData_IndeksM();
    // "Dodaj ", "Usuń" and "Zastosuj jako filtr" of the mould list.
    void XiButton_MAddClick();
    void XiButton_MDelClick();
    void XiButton_MFilterClick();

    // The "Akcja" text of the current row: file, remarks, full path, and
    // for right 22 its links ("OF" alone with ofolder, else "OP" and "CP").
    QString ActionText() const;
    void HTMLabel1AnchorClick(const QString& href);
    // "OP", "OF" and "CP"; each needs right 22 and a current row.
    void OpenFile();
    void OpenFolder();
    void CopyFile();
    // "Rozmiar katalogu ": the base folder's total with its subfolders.
    void XiButton_sizeClick();
    // n with its digits grouped by three with a blank ("1 234 567").
    static QString GroupedDigits(qint64 n);

    // --- Controls -------------------------------------------------------------------------
    TMultiFiltr* MultiFiltr3;          // "Forma"
    TXiButton* XiButton_size;          // "Rozmiar katalogu "
    TVXDBGrid* XDBGrid_IndeksM;        // moulds of the resource (slot 3)
    TXiButton* XiButton_MAdd;
    TXiButton* XiButton_MDel;
    TXiButton* XiButton_MFilter;
    QWidget* AdvTabSheet_akcja;        // "Akcja"
    THTMLabel* HTMLabel1;

private:
    TMouldLinksTab MouldLinks;     // the moulds of the row (slot 3)
    bool mayEdit() const;
    bool mayUseFiles() const;
    // The current row's full path, or a message and false: no row, or a
    // relative path without a base folder.
    bool currentFullPath(QString* full) const;
    int statusPanel_ = -1;
};
