#pragma once
// TNORMALIA_D_WWW: the web page of the current standard part (window 9,
// key 900), docked into the standard-parts register's lower tabs. Command 10
// takes the address from its own slot's OutText and loads it when
// "AutoPodgląd" is ticked; a tick or the load button loads at once. Loading
// paints the panel 255 until the page ends: 15066597 when it loaded, 8487360
// when it failed. An empty address shows "about:blank" whether it loads or
// not. "AutoPodgląd" is kept under the local INI key "checkauto". The
// browser is made when the pane is first shown or a page must load.
#include "framework/dataui/formbase.h"

#include <QString>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class TXiButton;
namespace web { class BrowserView; }

class TNORMALIA_D_WWW : public TFormBase, public ILN_WF_Form_Interface {
    Q_OBJECT
public:
    explicit TNORMALIA_D_WWW(QWidget* parent);
    ~TNORMALIA_D_WWW() override;

    QString inikey;
    bool Nofirst = false;

    void BuildForm() override;
    int CommandGetSet(int n1, int n2) override;
    // Loads the address box's page unless autoTest holds and the box is unticked.
    void LoadWWW(bool autoTest);
    void FormClose();

    QWidget* Panel_www;
    QCheckBox* CheckBox1;        // "AutoPodgląd"
    QLineEdit* Edit1;            // the address
    TXiButton* XiButton_load;
    TXiButton* XiButton_go;      // "GO"
    QProgressBar* ProgressBar1;
    QWidget* Panel_browser;      // holds the browser
    web::BrowserView* WebBrowser1 = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;
    void showEvent(QShowEvent* e) override;

private:
    void setPanelColour(quint32 bgr);
    void ensureBrowser();
    bool closedOnce_ = false;
};
