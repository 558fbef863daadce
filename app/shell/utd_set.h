#pragma once
// Ttd_set: the program settings of the whole run. The shared ones come from
// the INI text of row 3 of ln_system (the same for every workstation), the
// resources folder from "serwer.ini" [zasoby] folder. A key that is missing
// gives its default; a settings text that cannot be read changes no field.
#include <QString>

#include <cstdint>
#include <functional>

class TLNIniFile;
class TMemIniFile;

class Ttd_set {
public:
    // Where the settings text lives.
    static constexpr int SettingsRow = 3;
    static const QString& SettingsTable();   // "ln_system"
    static const QString& SettingsField();   // "ini"

    bool PRO = false;                 // nothing sets it
    bool hasloa_out = false;          // [ha] ha_out: the emergency password is blocked
    QString zpath;                    // "serwer.ini" [zasoby] folder
    QString nazwa_firmy;              // [names] fn1
    QString snazwa_firmy1;            // [names] fsn1
    QString snazwa_firmy2;            // [names] fsn2
    QString snazwa_firmy3;            // [names] fsn3
    QString stopka1;                  // [names] stopka1: footer of printed reports
    QString czesci_c1_p;              // [czesci] c1p: suffix of price 1
    QString czesci_c2_p;              // [czesci] c2p: suffix of price 2
    QString czesci_c2_nazwa;          // [czesci] c2n: name of price 2
    double czesci_przelicznik = 1.0;  // [czesci] przelicznik: price 1 to price 2
    bool czesci_calc = true;          // [czesci] usec: offer the converter
    uint8_t czesci_calc_op = 0;       // [czesci] przelicznik_op: 0 multiply, 1 divide
    int alarm_dni = 10;               // [harmonogram] dni: days ahead of the urgent list
    QString localkey;                 // not set

    // Reads every field: the shared keys from row 3, zpath from "serwer.ini".
    // False when the settings text could not be read (see lastError()); the
    // shared fields then keep their values.
    bool GetData();
    // Stores the converter in the settings text and in czesci_przelicznik,
    // keeping every other key. False, with nothing saved, when the text
    // cannot be read or saved.
    bool ZmienPrzelicznik(double aValue);

    const QString& lastError() const { return lastError_; }

    // The settings text of row 3 on the configuration's tool query.
    static bool LoadSettings(TLNIniFile& ini, QString* error);
    // Reads the settings text of row 3, lets `change` edit it and writes it
    // back in one transaction that locks the row before the read, so no save
    // of another workstation comes between the read and the write. A row held
    // elsewhere past the lock time-out gives the lock-conflict message. The
    // text as written goes to `saved` (may be null). False, with nothing
    // written, when the text cannot be read, changed or written.
    static bool ChangeSettings(const std::function<void(TLNIniFile&)>& change, TLNIniFile* saved, QString* error);
    // "serwer.ini" as the configuration holds it; null when the program names
    // its server itself and reads no such file.
    static TMemIniFile* SerwerIni();

private:
    void readShared(const TMemIniFile& ini);

    QString lastError_;
};

// The settings of the run: made once, never freed.
extern Ttd_set& td_set;
