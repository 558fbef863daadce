#pragma once
// TMouldLinksTab: the moulds a register's row belongs to (a link table of
// row id and mould id "idf"), listed in slot 3 beside the index phrases of
// the register's index tab. "Dodaj " links a mould picked from the mould
// register ("Forma jest już na liście" when it is linked already), "Usuń"
// unlinks the current mould, "Zastosuj jako filtr" puts it into the
// register's "Forma" filter and re-queries. Adding and unlinking need a
// current row and the register's edit road, checked when they run; after
// either the list is read again.
#include <QString>
#include <QStringList>

#include <functional>

class TMultiFiltr;
class TRegisterForm;
class TVXDBGrid;
class TXiButton;

class TMouldLinksTab {
public:
    struct Links {
        QString slotTable;      // slot 3's table, e.g. "czesci_LF"
        QString table;          // the link table, e.g. "czesci_lf"
        QString ownerColumn;    // its column of the row's id, e.g. "idc"; also the
                                // parameter that binds the row's id in both statements
        QStringList listLines;  // the list's query: id, nazwa, kod1 of the linked moulds
        QString deleteSql;      // unlinks one mould: :<ownerColumn> and :idf
        QString deleteFailText; // shown with the error when unlinking fails; empty: silent
    };

    // Creates the grid and its three buttons on r's index tab (AddIndexTab
    // has run), slot 3 over links.slotTable, adds "Dodaj " and "Usuń" to r's
    // EditButtons and connects the buttons. filter is the register's
    // "Forma" filter; mayEdit its edit road.
    void Build(TRegisterForm& r, Links links, TMultiFiltr* filter, std::function<bool()> mayEdit);
    // The grid's columns: the mould's name under nameCaption, "Oznaczenie".
    void SetColumns(const QString& nameCaption);

    // The current row's moulds (nothing while the slot is switched off).
    void Load();
    void AddClick();
    void DelClick();
    void FilterClick();

    TVXDBGrid* grid = nullptr;          // XDBGrid_IndeksM
    TXiButton* addButton = nullptr;     // XiButton_MAdd
    TXiButton* delButton = nullptr;     // XiButton_MDel
    TXiButton* filterButton = nullptr;  // XiButton_MFilter

private:
    TRegisterForm* r_ = nullptr;
    Links links_;
    TMultiFiltr* filter_ = nullptr;
    std::function<bool()> mayEdit_;
};
