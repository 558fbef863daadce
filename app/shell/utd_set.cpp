/*
 * Loads and saves the program settings: a shared INI text kept in one database row, reached
 * through the configuration's tool query, and the resources folder, read from the configuration's
 * server INI. GetData loads the shared text into a TLNIniFile, copies its keys into the fields
 * through readShared, and then reads zpath. ZmienPrzelicznik first checks that the text can be
 * read, then edits it under a row lock through ChangeSettings, and only then updates the field in
 * memory. ChangeSettings locks the row, inserts it when it is absent, lets a callback edit the
 * text and writes it back in one transaction.
 */
#include "app/shell/utd_set.h"

#include "framework/core/lnconfig.h"
#include "framework/core/lninifile.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/frtool.h"
#include "framework/util/myfibdatabase.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

// Printed lists take their footer from the settings.
Ttd_set& td_set = [] () -> Ttd_set& {
    // The settings object lives on the heap and is never deleted, so the footer callback given to
    // the report tool can keep its pointer and read stopka1 as a later GetData leaves it.
    auto* s = new Ttd_set;
    FR_Tool()->FooterSource = [s] { return s->stopka1; };
    return *s;
}();

const QString& Ttd_set::SettingsTable()
{
    // A function-local static is built on its first call, so the name is ready even when another
    // static initializer asks for it first.
    static const QString name = QStringLiteral("ln_system");
    return name;
}

const QString& Ttd_set::SettingsField()
{
    static const QString name = QStringLiteral("ini");
    return name;
}

namespace {

tdb::Query* toolQuery()
{
    // Null while the program object or its configuration does not exist; every caller here treats
    // that as no database connection.
    return LorkanPlus && LorkanPlus->CFG ? LorkanPlus->CFG->DB.TOOLIBQ : nullptr;
}

const QString kNoDatabase = QStringLiteral("Brak połączenia z bazą danych.");

} // namespace

bool Ttd_set::LoadSettings(TLNIniFile& ini, QString* error)
{
    tdb::Query* q = toolQuery();
    if (!q) {
        // The INI is cleared so that a failed load leaves no keys from earlier contents in it.
        ini.clear();
        *error = kNoDatabase;
        return false;
    }
    if (ini.LoadFromBlob(*q, SettingsRow, SettingsTable(), SettingsField()))
        return true;
    *error = ini.lastError();
    return false;
}

bool Ttd_set::ChangeSettings(const std::function<void(TLNIniFile&)>& change, TLNIniFile* saved, QString* error)
{
    tdb::Query* tool = toolQuery();
    if (!tool) {
        *error = kNoDatabase;
        return false;
    }
    tdb::Database& db = tool->database();
    // Table and field names cannot be bound as parameters, so they pass through checkedName before
    // they are pasted into the SQL text.
    const QString table = TmyFibDataBase::checkedName(SettingsTable());
    const QString field = TmyFibDataBase::checkedName(SettingsField());
    // A second round only when another workstation made the missing row meanwhile.
    for (int round = 0;; ++round) {
        tdb::Transaction tra(db);
        bool inserting = false;
        try {
            tra.start();
            tdb::Query q(db, tra);
            q.setSql("select " + field + " from " + table + " where id = :id with lock");
            q.setParam(0, SettingsRow);
            q.exec();
            TLNIniFile ini;
            if (q.eof()) {
                q.close();
                // The flag marks the one step where a failure may be a duplicate row inserted by
                // another workstation at the same moment; only that failure earns a second round.
                inserting = true;
                q.setSql("insert into " + table + " (id) values (:id)");
                q.setParam(0, SettingsRow);
                q.exec();
                inserting = false;
            } else {
                ini.setStoredBytes(q.field(0).asBytes());
                q.close();
            }
            // A missing row leaves ini empty, so `change` edits an empty text and the update
            // stores only what it adds.
            change(ini);
            QByteArray bytes;
            if (!ini.storedBytes(&bytes, error))
                return false;
            q.setSql("update " + table + " set " + field + " = :ini where id = :id");
            q.setParam(0, bytes);
            q.setParam(1, SettingsRow);
            q.exec();
            // The commit comes before `saved` is filled, so `saved` only receives a text that
            // reached the database.
            tra.commit();
            if (saved)
                *saved = ini;
            return true;
        } catch (const tdb::Error& e) {
            tra.rollbackQuietly();
            // Example: round 0 finds no row and the insert fails because another workstation has
            // just inserted row 3. The rollback ends this transaction, and round 1 locks and
            // updates that row. A lost connection, or any failure in round 1, is reported instead.
            if (inserting && round == 0 && !e.isConnectionLost())
                continue;
            *error = e.message();
            return false;
        } catch (const std::exception& e) {
            // Other exceptions, such as one thrown by `change`, are reported at once with no
            // retry.
            tra.rollbackQuietly();
            *error = QString::fromUtf8(e.what());
            return false;
        }
    }
}

TMemIniFile* Ttd_set::SerwerIni()
{
    return LorkanPlus && LorkanPlus->CFG ? LorkanPlus->CFG->A.SerwerIni.get() : nullptr;
}

void Ttd_set::readShared(const TMemIniFile& ini)
{
    const QString names = QStringLiteral("names");
    const QString czesci = QStringLiteral("czesci");
    nazwa_firmy = ini.readString(names, QStringLiteral("fn1"));
    snazwa_firmy1 = ini.readString(names, QStringLiteral("fsn1"));
    snazwa_firmy2 = ini.readString(names, QStringLiteral("fsn2"));
    snazwa_firmy3 = ini.readString(names, QStringLiteral("fsn3"));
    stopka1 = ini.readString(names, QStringLiteral("stopka1"));
    czesci_c1_p = ini.readString(czesci, QStringLiteral("c1p"));
    czesci_c2_p = ini.readString(czesci, QStringLiteral("c2p"));
    czesci_c2_nazwa = ini.readString(czesci, QStringLiteral("c2n"));
    // Missing keys take the defaults: converter 1.0, converter offered, operation 0, and 10 alarm
    // days.
    czesci_przelicznik = ini.readFloat(czesci, QStringLiteral("przelicznik"), 1.0);
    czesci_calc = ini.readBool(czesci, QStringLiteral("usec"), true);
    czesci_calc_op = uint8_t(ini.readInteger(czesci, QStringLiteral("przelicznik_op"), 0));
    alarm_dni = ini.readInteger(QStringLiteral("harmonogram"), QStringLiteral("dni"), 10);
    hasloa_out = ini.readBool(QStringLiteral("ha"), QStringLiteral("ha_out"), false);
}

bool Ttd_set::GetData()
{
    lastError_.clear();
    TLNIniFile ini;
    const bool read = LoadSettings(ini, &lastError_);
    if (read)
        readShared(ini);
    const TMemIniFile* serwer = SerwerIni();
    // zpath is read whether or not the shared text loaded, because it comes from a separate file;
    // without a server INI it becomes empty.
    zpath = serwer ? serwer->readString(QStringLiteral("zasoby"), QStringLiteral("folder")) : QString();
    return read;
}

bool Ttd_set::ZmienPrzelicznik(double aValue)
{
    lastError_.clear();
    TLNIniFile ini;
    // This read only confirms that the text is reachable. ChangeSettings reads it again under the
    // lock, so the write keeps keys that others saved in between.
    if (!LoadSettings(ini, &lastError_))
        return false;
    if (!ChangeSettings([aValue](TLNIniFile& current) {
            current.writeFloat(QStringLiteral("czesci"), QStringLiteral("przelicznik"), aValue);
        }, nullptr, &lastError_))
        return false;
    // The field changes only after the database write succeeded, so any failure leaves
    // czesci_przelicznik as it was.
    czesci_przelicznik = aValue;
    return true;
}
