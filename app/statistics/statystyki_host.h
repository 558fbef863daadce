#pragma once
// TSTATYSTYKI_HOST: "STATYSTYKI" (key "4999"), the statistics window of right
// 24. Its target list, choice edit and time range fill the shared criteria
// (stat_kryteria) and set the pages' refresh flags; the pages are windows 21
// to 26 of the registry, docked as tabs of PC1 (those whose class a module
// registered), and only the active page is told to recompute. Opened by
// TTD_FO::Statystyki with preset mode 1, which registers and docks the pages
// before the window shows; closing it (every way) undocks them, the page
// control hidden so that no page shows and reads on the way, and frees
// slots 21 to 26 for the next opening, windows 1 to 14 untouched.
#include "app/shell/utd_fo.h"
#include "framework/core/dtselector.h"
#include "framework/dataui/formbase.h"
#include "platform/richtext/richtext.h"

class QComboBox;
class QTabWidget;
class THTMLComboBox;
class TMultiEdit;
class TXiButton;

class TSTATYSTYKI_HOST : public TFormBase, public ITD_FO_Form {
    Q_OBJECT
public:
    explicit TSTATYSTYKI_HOST(QWidget* parent);
    ~TSTATYSTYKI_HOST() override;

    QComboBox* ComboBox1;          // "Formy", "Indeksu Form"
    TMultiEdit* MultiEdit1;        // the choice; its Tag the chosen id
    THTMLComboBox* HTMLComboBox_dt;
    TXiButton* XiButton_print;     // "Drukuj"
    TXiButton* XiButton1;          // "Zest. A/P"
    TXiButton* XiButton_export;    // "Export"
    TXiButton* XiButton_wdefault;  // default size and position
    TXiButton* XiButton_close;     // "Zamknij"
    QTabWidget* PC1;

    TDTSelector DTSelect1;
    bool Nofirst = false;
    bool Windows_Ready = false;

    // Mode 1: RegisterWindows.
    void FO_Preset(const TFoPreset& p) override;
    TFoResult FO_Result() const override { return {}; }

    void RegisterWindows();
    void SetKryteria();
    void SendToWindow();

    void ComboBox1Change();
    void MultiEdit1ButtonClick();
    void HTMLComboBox_dtChange();
    void PC1Change();
    void XiButton_printClick();
    void XiButton_exportClick();
    void XiButton_wdefaultClick();
    void XiButton_closeClick();
    void XiButton1Click();

    // The host's tab pictures (the pages' tab images index them).
    richtext::IconList TabImages;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void FormActivate();
    void FormClose();
    // Undocks and unregisters windows 21 to 26.
    void releasePages();
    bool closed_ = false;
};
