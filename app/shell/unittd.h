#pragma once
// TFormTD: the main window. Its first activation runs the start-up (splash,
// database links, version check, occupancy grid, login); afterwards it
// launches the registers through its section buttons and menus, switches
// users and shows the machine occupancy grid.
#include "app/shell/actiontable.h"

#include <QMainWindow>

#include <memory>

class QAction;
class QLabel;
class QMenu;
class QSlider;
class QSpinBox;
class QCheckBox;
class QTabWidget;
class QTableWidget;
class QFrame;
class THtmlGrid;
class TOfficeStatusBar;
class TXiButton;
class TYearPlanner;
class Ttd_INFO;
class TTD_PlanBoard;
class TDSARRAY;

class TFormTD : public QMainWindow {
    Q_OBJECT
public:
    // The window key of the local INI file.
    static constexpr int WindowKey = 10;
    // Trailer of the program id texts.
    static constexpr const char* ProgramIdTail = ".6";

    explicit TFormTD(QWidget* parent = nullptr);
    ~TFormTD() override;

    // The splash and about window (created by the main block).
    void setInfoWindow(Ttd_INFO* info) { td_INFO = info; }

    void FormActivate();
    void AfterLogin();
    void TestViveveru();
    void GetDataM();
    void ViewInfo(bool first);

    // True once a database link of the start-up failed: the program ends
    // with a failure status.
    bool startFailed() const { return startFailed_; }
    bool startupDone() const { return first; }

    // Section buttons.
    TXiButton* AdvGlowButton1;   // Tandrel
    TXiButton* AdvGlowButton2;   // Historia
    TXiButton* AdvGlowButton3;   // drop-down beside Historia
    TXiButton* AdvGlowButton4;   // Harmonogram
    TXiButton* AdvGlowButton5;   // Alarmy i Zgłoszenia
    TXiButton* AdvGlowButton6;   // Części i Materiały
    TXiButton* AdvGlowButton7;   // Maszyny
    TXiButton* AdvGlowButton8;   // Normalia
    TXiButton* AdvGlowButton9;   // Dokumenty i zasoby
    TXiButton* AdvGlowButton10;  // Firmy
    TXiButton* AdvGlowButton11;  // Statystyki
    TXiButton* AdvGlowButton12;  // Personel i komunikacja
    TXiButton* AdvGlowButton14;  // Zaloguj / Zmień użytkownika
    TXiButton* AdvGlowButton15;  // W
    TXiButton* AdvGlowButton16;  // ustawienia i administracja
    TXiButton* AdvGlowButton17;  // Pomoc
    TXiButton* AdvGlowButton18;  // Liczniki

    // Drop-down menus and their items.
    QMenu* MenuHistoria;
    QMenu* MenuDokumenty;
    QMenu* MenuLiczniki;
    QMenu* MenuUstawienia;
    QMenu* MenuPersonel;
    QMenu* MenuPomoc;
    QAction* NowaAwaria;
    QAction* NowaEksploatacja;
    QAction* NoweOstrzezenie;
    QAction* RejestrDokumentow;
    QAction* RejestrZasobow;
    QAction* GeneratorDokumentow;
    QAction* AktualizacjaLicznikow;
    QAction* HistoriaLicznikow;
    QAction* Ustawienia;
    QAction* Personel;
    QAction* LokalizacjaBaz;
    QAction* Slowniki;
    QAction* SlownikDCP;
    QAction* KopiaBaz;
    QAction* Kontakty;
    QAction* Notatki;
    QAction* ViveVeru;
    QAction* Podrecznik;
    QAction* OProgramie;
    QAction* StronaProducenta;

    QTabWidget* AdvPageControl1;
    // Month plan board page.
    QSpinBox* SpinEdit1;
    QSpinBox* SpinEdit2;
    TXiButton* XiButton1;
    QLabel* Panel18;
    QSlider* AdvTrackBar1;
    THtmlGrid* sgplan;
    QCheckBox* HTMLCheckBox1;
    // Year plan board page: the planner, and the strip below it, made when
    // first needed (the page shown, a day clicked).
    TYearPlanner* yp1;
    THtmlGrid* sgplan2();
    // Occupancy page.
    TXiButton* XiButton_refresh;
    THtmlGrid* sg1;
    // The window's data sets: slot 1 holds the occupancy query (from the first activation on).
    std::unique_ptr<TDSARRAY> DSA;

    TOfficeStatusBar* sb1;
    // The status bar's panels: one simple panel, or panels 0..5 after a login.
    QLabel* simplePanel() const;
    QLabel* statusPanel(int index) const;
    int statusPanelCount() const;
    bool simplePanelMode() const;

    // The rule of a button or menu item holds for the current user, whether
    // or not its action exists yet (enabled = allowed and built).
    bool isAllowed(const QObject* control) const { return actions_.allowed(control); }
    // The window's table of controls, rules and actions.
    const TActionTable& actions() const { return actions_; }

    // The plan board of the first two pages.
    TTD_PlanBoard* planBoard() const { return TDPB.get(); }
    // "Odczytaj": reads the plan board (nothing before the first activation).
    void XiButton1Click();

protected:
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void FormCreate();
    void FormClose();
    void buildButtons(QWidget* bar);
    void buildMenus();
    void buildPages();
    void showYearPage(int index);
    void wireActions();
    void setSimpleText(const QString& html);
    void sg1AnchorClick(int row, int col, const QString& anchor);
    void sgplanAnchorClick(int row, int col, const QString& anchor);
    void yp1Click();
    void AdvTrackBar1Change(int position);
    void AdvGlowButton14Click();
    void AdvGlowButton15Click();
    bool realLogin() const;

    TActionTable actions_;
    bool first = false;
    std::unique_ptr<TTD_PlanBoard> TDPB;  // the plan board of the first two pages
    THtmlGrid* sgplan2_ = nullptr;
    QFrame* stripSlot_ = nullptr;         // holds the strip's place until it is made
    int lpomocniczy = 0;
    bool autologowanie = false;
    bool blokuj_odswirzanie = false;
    int licznik_odswierzania = 0;
    bool startFailed_ = false;
    bool closed_ = false;
    int companyPanel_ = -1;   // the status bar's company-name panel
    Ttd_INFO* td_INFO = nullptr;
};
