#pragma once
// TFIRMY: the company register (table firmy), a direct register with the
// fixed key 120, opened by the navigation object plain, positioned on a
// company or in selection mode ("Wybierz firmę"; name_out is nazwa). Its
// lower tabs: the goods-and-services index (dictionary 11, firmy_l), the
// three contact persons with their links and "edytuj", the description and
// the company's web page ("WWW": loaded on a row change only with "auto
// podgląd", INI key "www"; the browser is made when the tab first shows).
//
// Editing (the edit tab, the index buttons, the three "edytuj") needs right
// 23 and a profile below 3; each handler checks it again when it runs. A
// delete first tells how many moulds and events name the company; those
// keep their typed names and lose the link (DELETE_FIRMA).
#include "app/shell/directregister.h"

#include <QString>
#include <QUrl>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
class TXiButton;
namespace web { class BrowserView; }

class TFIRMY : public TDirectRegister {
    Q_OBJECT
public:
    explicit TFIRMY(QWidget* parent);
    ~TFIRMY() override;

    void DeclareColumns(TVarlenDataObject& d) override;
    void ResetFilters() override;
    int RunEditor(int mode, int id) override;
    bool DeleteCheck(int id) override;
    void CardFill() override;
    void AfterBuild() override;
    void BeforeClose() override;
    QList<TVDOPrintColumn> PrintColumns() override;
    void ExportColumns() override;

    // The link a contact field opens: scheme with the trimmed text as its
    // path taken literally; an empty text gives an invalid URL.
    static QUrl ContactUrl(const QString& scheme, const QString& text);

    // "edytuj" of contact slot n (1..3).
    void XiButton11Click(int n);
    // The "..." buttons: e-mail, messenger and Skype of slot n.
    void MailClick(int n);
    void GgClick(int n);
    void SkypeClick(int n);

    // One contact panel: name, "Telefon", "E-Mail", "GG", "Skype", remarks.
    struct Contact {
        QGroupBox* box = nullptr;
        QLineEdit* name = nullptr;
        QLineEdit* tel = nullptr;
        QLineEdit* mail = nullptr;
        QLineEdit* gg = nullptr;
        QLineEdit* skype = nullptr;
        QLineEdit* n2 = nullptr;
        TXiButton* edit = nullptr;
    };
    Contact Kontakt[3];
    // "WWW": the page of the company's address (about:blank for none); the
    // lamp is lit while it loads and goes out however the loading ends.
    void LoadWWW();
    void WebBrowser1DocumentComplete(bool ok);
    void XiButton7Click();    // "GO": the address in the system's browser
    void XiButton40Click();   // "Odświerz"
    void CheckBox2Click();    // "auto podgląd": ticked, the page loads at once
    bool LampLit() const { return lampLit_; }

    QWidget* AdvTabSheet_kontakty;
    QWidget* AdvTabSheet_opis;
    QPlainTextEdit* DBAdvMemo1;   // "Opis firmy"
    QWidget* AdvTabSheet_www;
    QLineEdit* WWW;
    TXiButton* XiButton7;
    QCheckBox* CheckBox2;
    TXiButton* XiButton40;
    QLabel* Lamp_www;
    QWidget* Panel_browser;
    web::BrowserView* WebBrowser1 = nullptr;

private:
    // The editing the user may do now: right 23 and a profile below 3.
    bool mayEdit() const;
    void fillContacts();
    void fillOpis();
    void fillWWW();
    void ensureBrowser();
    void setLamp(bool on);
    bool lampLit_ = false;
    void openContact(const QString& scheme, QLineEdit* field);
};
