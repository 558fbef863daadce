#pragma once
// TFIRMY: the company register (table firmy), a direct register with the
// fixed key 120, opened by the navigation object plain, positioned on a
// company or in selection mode ("Wybierz firmę"; name_out is nazwa). Its
// lower tabs: the goods-and-services index (dictionary 11, firmy_l), the
// three contact persons with their links and "edytuj", and the description.
//
// Editing (the edit tab, the index buttons, the three "edytuj") needs right
// 23 and a profile below 3; each handler checks it again when it runs. A
// delete first tells how many moulds and events name the company; those
// keep their typed names and lose the link (DELETE_FIRMA).
#include "app/shell/directregister.h"

#include <QString>
#include <QUrl>

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
class TXiButton;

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
    QWidget* AdvTabSheet_kontakty;
    QWidget* AdvTabSheet_opis;
    QPlainTextEdit* DBAdvMemo1;   // "Opis firmy"

private:
    // The editing the user may do now: right 23 and a profile below 3.
    bool mayEdit() const;
    void fillContacts();
    void fillOpis();
    void openContact(const QString& scheme, QLineEdit* field);
};
