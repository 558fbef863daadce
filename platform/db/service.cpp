/*
 * Talks to the Firebird service manager. attach connects to "server:service_mgr", or to the local
 * "service_mgr" when the server is empty, with the given user and password. backup and restore
 * build a start block and pass it to run. run starts the action, asking again while the service is
 * busy, then polls output lines into the callback until an empty line arrives. The single
 * attachment lives in svc_ until detach or destruction.
 */
#include "platform/db/service.h"

#include "platform/db/client.h"
#include "platform/db/cp1250.h"
#include "platform/db/dberror.h"
#include "platform/db/fbapi.h"

#include <ibase.h>

#include <QDeadlineTimer>
#include <QThread>

#include <vector>

namespace tdb {

// "db.fdb" has no server; "C:\data\x.fdb" is treated as a drive path, so the server is "localhost"
// and the whole name is the path; "srv:/data/x.fdb" splits into "srv" and "/data/x.fdb".
ServerPath splitServerPath(const QString& name)
{
    const int colon = int(name.indexOf(QLatin1Char(':')));
    if (colon < 0)
        return {QString(), name};
    const bool drive = colon == 1 && name.at(0).isLetter() && name.size() > 2
                       && (name.at(2) == QLatin1Char('\\') || name.at(2) == QLatin1Char('/'));
    if (drive)
        return {QStringLiteral("localhost"), name};
    return {name.left(colon), name.mid(colon + 1)};
}

Service::Service() { client_detail::add(this); }

Service::~Service()
{
    detach();
    client_detail::remove(this);
}

void Service::attach(const ServiceParams& params)
{
    // Any earlier attachment is dropped first; after the client has shut down no new attachment is
    // made.
    detach();
    if (clientShutDown())
        throw Error(QStringLiteral("Program kończy pracę: połączenie z serwerem baz danych nie jest już możliwe."));
    Status st;
    Firebird::IXpbBuilder* spb = fbUtil()->getXpbBuilder(&st, Firebird::IXpbBuilder::SPB_ATTACH, nullptr, 0);
    st.check();
    const QByteArray user = params.user.toUtf8();
    const QByteArray password = params.password.toUtf8();
    // An empty user or password is left out of the block.
    if (!user.isEmpty())
        spb->insertString(&st, isc_spb_user_name, user.constData());
    if (!password.isEmpty())
        spb->insertString(&st, isc_spb_password, password.constData());
    const QByteArray name = (params.server.isEmpty() ? QString() : params.server + QLatin1Char(':')).toUtf8()
                            + QByteArrayLiteral("service_mgr");
    Firebird::IService* svc = nullptr;
    if (!st.failed()) {
        Firebird::IProvider* provider = fbMaster()->getDispatcher();
        svc = provider->attachServiceManager(&st, name.constData(), spb->getBufferLength(&st), spb->getBuffer(&st));
        provider->release();
    }
    // The builder is disposed before st.check(), so a failure in any earlier step does not leak
    // it.
    spb->dispose();
    st.check();
    svc_ = svc;
}

void Service::detach()
{
    if (!svc_)
        return;
    Status st;
    svc_->detach(&st);
    // When detach fails, the handle is released locally, and svc_ is cleared in either case.
    if (st.failed())
        svc_->release();
    svc_ = nullptr;
}

namespace {

// Paths travel in the system's encoding: UTF-8 here, on both ends.
QByteArray pathBytes(const QString& path) { return path.toUtf8(); }

// Start block for one service action, with the action tag first. Builder errors collect in st_ and
// surface only at check(). The builder is disposed with the object.
class StartBlock {
public:
    explicit StartBlock(unsigned char action)
    {
        b_ = fbUtil()->getXpbBuilder(&st_, Firebird::IXpbBuilder::SPB_START, nullptr, 0);
        st_.check();
        b_->insertTag(&st_, action);
    }
    ~StartBlock() { b_->dispose(); }
    void string(unsigned char tag, const QByteArray& v) { b_->insertString(&st_, tag, v.constData()); }
    void tag(unsigned char t) { b_->insertTag(&st_, t); }
    void integer(unsigned char t, int v) { b_->insertInt(&st_, t, v); }
    const unsigned char* buffer() { return b_->getBuffer(&st_); }
    unsigned length() { return b_->getBufferLength(&st_); }
    void check() { st_.check(); }

private:
    Status st_;
    Firebird::IXpbBuilder* b_ = nullptr;
};

} // namespace

void Service::backup(const QString& database, const QString& file, const ServiceLine& onLine)
{
    StartBlock spb(isc_action_svc_backup);
    spb.string(isc_spb_dbname, pathBytes(database));
    spb.string(isc_spb_bkp_file, pathBytes(file));
    spb.tag(isc_spb_verbose);
    // Length and buffer are read before check(), so an error from any insert or from these calls
    // is thrown once. The buffer belongs to spb, which outlives run().
    const unsigned length = spb.length();
    const unsigned char* buffer = spb.buffer();
    spb.check();
    run(buffer, length, onLine);
}

void Service::restore(const QString& file, const QString& database, bool replace, const ServiceLine& onLine)
{
    StartBlock spb(isc_action_svc_restore);
    spb.string(isc_spb_bkp_file, pathBytes(file));
    spb.string(isc_spb_dbname, pathBytes(database));
    // replace selects isc_spb_res_replace; otherwise the restore uses isc_spb_res_create.
    spb.integer(isc_spb_options, replace ? isc_spb_res_replace : isc_spb_res_create);
    spb.tag(isc_spb_verbose);
    const unsigned length = spb.length();
    const unsigned char* buffer = spb.buffer();
    spb.check();
    run(buffer, length, onLine);
}

void Service::run(const unsigned char* spb, unsigned length, const ServiceLine& onLine)
{
    if (!svc_)
        throw Error(QStringLiteral("Usługa serwera baz danych nie jest podłączona."));
    Status st;
    // The action before may still be ending on the server (an error reaches
    // the client before the service is idle): a busy service is asked again.
    QDeadlineTimer deadline(10000);
    for (;;) {
        svc_->start(&st, length, spb);
        if (!st.failed())
            break;
        try {
            st.check();
        } catch (const Error& e) {
            // Only a busy service is asked again, every 10 ms for up to 10 seconds; any other
            // error is thrown at once.
            if (!e.hasCode(isc_svc_in_use) || deadline.hasExpired())
                throw;
        }
        QThread::msleep(10);
    }
    // One output line per query until the service sends an empty one; an
    // error of the service comes with the query that meets it.
    const unsigned char items[] = {isc_info_svc_line};
    std::vector<unsigned char> out(16384);
    for (;;) {
        svc_->query(&st, 0, nullptr, sizeof items, items, unsigned(out.size()), out.data());
        if (st.failed()) {
            // The action may still be ending when its error arrives; the
            // next action on this service would then be refused as busy.
            waitUntilIdle();
            st.check();
        }
        const unsigned char* p = out.data();
        if (*p != isc_info_svc_line)
            throw Error(QStringLiteral("Nieoczekiwana odpowiedź usługi serwera baz danych."));
        // Reply layout: the item tag, a 2-byte length and the text. For example, a length of 5
        // means the text is in bytes 3 to 7.
        const int len = int(isc_portable_integer(p + 1, 2));
        // An empty line ends the output; a length that would run past the buffer, such as 16382
        // needing 16385 bytes, also stops reading.
        if (len <= 0 || 3 + len > int(out.size()))
            break;
        if (onLine)
            onLine(QString::fromUtf8(reinterpret_cast<const char*>(p + 3), len));
    }
}

// Polls the running flag every 10 ms for up to 10 seconds. It returns early when the query fails,
// the reply lacks the item or the flag is 0, and it never throws.
void Service::waitUntilIdle() noexcept
{
    const unsigned char items[] = {isc_info_svc_running};
    unsigned char out[16];
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        Status st;
        svc_->query(&st, 0, nullptr, sizeof items, items, sizeof out, out);
        if (st.failed() || out[0] != isc_info_svc_running || isc_portable_integer(out + 1, 4) == 0)
            return;
        QThread::msleep(10);
    }
}

} // namespace tdb
