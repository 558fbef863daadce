#include "platform/db/database.h"

#include "platform/db/client.h"
#include "platform/db/dberror.h"
#include "platform/db/fbapi.h"

#include <ibase.h>

#include <QList>

namespace tdb {
namespace {

// The providers the client tries for database (firebird.conf, or its entry in
// databases.conf) with the remote ones listed before the first in-process
// engine moved behind it, as a DPB config line; empty when that changes
// nothing. For a plain path the remote provider finds no server and only
// costs its password exchange; a file the engine refuses (on a network mount)
// still reaches it next, and a file the engine cannot open (a server holds it)
// the providers after it, which check the password.
QByteArray enginesBeforeRemote(const QByteArray& database)
{
    Firebird::IFirebirdConf* conf = fbMaster()->getConfigManager()->getDatabaseConf(database.constData());
    const unsigned key = conf->getKey("Providers");
    const QByteArray value = key == ~0u ? QByteArray() : QByteArray(conf->asString(key));
    conf->release();
    QList<QByteArray> names;
    for (const QByteArray& item : value.split(',')) {
        const QByteArray name = item.trimmed();
        if (!name.isEmpty())
            names.append(name);
    }
    qsizetype engine = 0;
    while (engine < names.size() && names[engine].compare("Remote", Qt::CaseInsensitive) == 0)
        ++engine;
    if (engine == 0 || engine == names.size() || qstrnicmp(names[engine].constData(), "Engine", 6) != 0)
        return QByteArray();
    QList<QByteArray> order{names[engine]};
    order += names.mid(0, engine);
    order += names.mid(engine + 1);
    return "Providers=" + order.join(',');
}

} // namespace

Database::Database() { client_detail::add(this); }

Database::~Database()
{
    disconnect();
    client_detail::remove(this);
}

void Database::connect(const ConnectParams& params)
{
    disconnect();
    params_ = params;
    if (clientShutDown())
        throw Error(QStringLiteral("Program kończy pracę: połączenie z bazą danych nie jest już możliwe."));
    Status st;
    Firebird::IXpbBuilder* dpb = fbUtil()->getXpbBuilder(&st, Firebird::IXpbBuilder::DPB, nullptr, 0);
    st.check();
    const QByteArray user = params.user.toUtf8();
    const QByteArray password = params.password.toUtf8();
    const QByteArray charset = params.charset.toLatin1();
    if (!user.isEmpty())
        dpb->insertString(&st, isc_dpb_user_name, user.constData());
    if (!password.isEmpty())
        dpb->insertString(&st, isc_dpb_password, password.constData());
    dpb->insertString(&st, isc_dpb_lc_ctype, charset.constData());
    dpb->insertInt(&st, isc_dpb_sql_dialect, params.dialect);
    const QByteArray name = params.database.toUtf8();
    // No host named ("host:path", "host/port:path"): a local file or alias.
    const QByteArray providers = params.database.contains(QLatin1Char(':')) ? QByteArray() : enginesBeforeRemote(name);
    if (!providers.isEmpty())
        dpb->insertString(&st, isc_dpb_config, providers.constData());
    Firebird::IAttachment* att = nullptr;
    if (!st.failed()) {
        Firebird::IProvider* provider = fbMaster()->getDispatcher();
        att = provider->attachDatabase(&st, name.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        provider->release();
    }
    dpb->dispose();
    st.check();
    att_ = att;
    owned_ = true;
    lost_ = false;
    ++generation_;
}

void Database::adopt(Firebird::IAttachment* attachment, int dialect)
{
    disconnect();
    params_ = ConnectParams();
    params_.dialect = dialect;
    att_ = attachment;
    owned_ = false;
    lost_ = false;
    ++generation_;
}

void Database::release()
{
    if (!att_)
        return;
    if (owned_)
        att_->release();
    att_ = nullptr;
    ++generation_;   // the client freed the cursors with it: older handles are forgotten, never released
}

void Database::runReleaseHooks()
{
    std::vector<std::function<void()>> hooks;
    hooks.swap(releaseHooks_);
    for (const auto& hook : hooks)
        hook();
}

void Database::disconnect()
{
    runReleaseHooks();
    if (!att_)
        return;
    if (owned_ && !lost_) {
        Status st;
        att_->detach(&st);
        if (!st.failed()) { // detach released the interface
            att_ = nullptr;
            ++generation_;
            return;
        }
    }
    release();
}

void Database::reconnect()
{
    if (!owned_ && att_)
        throw Error(QStringLiteral("Połączenie należy do programu głównego i nie może być odnowione tutaj."));
    runReleaseHooks();
    const ConnectParams p = params_;
    lost_ = true;   // the old handle is not used for a detach
    release();
    try {
        connect(p);
    } catch (const Error& e) {
        throw e.asConnectionLost();
    }
}

void Database::reportError(const Error& e)
{
    if (!e.isConnectionLost() || lost_)
        return;
    lost_ = true;
    if (lostHandler_)
        lostHandler_();
}

bool Database::ping()
{
    if (!att_)
        return false;
    Status st;
    att_->ping(&st);
    if (!st.failed())
        return true;
    reportError(Error::fromStatus(st.get()));
    return false;
}

Database::PageInfo Database::pageInfo()
{
    if (!att_)
        throw Error(QStringLiteral("Baza danych nie jest podłączona."));
    const unsigned char items[] = {isc_info_allocation, isc_info_page_size, isc_info_end};
    unsigned char buffer[64] = {};
    Status st;
    att_->getInfo(&st, sizeof items, items, sizeof buffer, buffer);
    if (st.failed()) {
        Error e = Error::fromStatus(st.get());
        reportError(e);
        throw e;
    }
    PageInfo info;
    bool gotAllocation = false, gotPageSize = false;
    for (const unsigned char* p = buffer; p + 3 <= buffer + sizeof buffer && *p != isc_info_end;) {
        const unsigned char item = *p;
        const short len = short(isc_portable_integer(p + 1, 2));
        if (item == isc_info_truncated || len < 0 || p + 3 + len > buffer + sizeof buffer)
            break;
        const quint64 value = quint64(isc_portable_integer(p + 3, len));
        if (item == isc_info_allocation) {
            info.allocated = value;
            gotAllocation = true;
        } else if (item == isc_info_page_size) {
            info.pageSize = value;
            gotPageSize = true;
        }
        p += 3 + len;
    }
    if (!gotAllocation || !gotPageSize)
        throw Error(QStringLiteral("Serwer nie podał rozmiaru bazy danych."));
    return info;
}

} // namespace tdb
