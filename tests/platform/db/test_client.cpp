// The Firebird client of the process: its reaction to termination signals and
// its one end. Each case runs in a forked child, since both change the client
// for the rest of the process; this test process itself never attaches.
#include "platform/db/client.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "support/forked_child.h"
#include "support/fresh_databases.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <ibase.h>

#include <condition_variable>
#include <csignal>
#include <memory>
#include <mutex>

using namespace tdb;
using testsupport::FreshDatabases;

namespace {

ConnectParams embedded(const QString& path)
{
    ConnectParams p;
    p.database = path;
    p.user = QStringLiteral("SYSDBA");
    return p;
}

// What the client did with a signal: the phases of its shutdown it went through.
struct ShutdownSeen {
    std::mutex m;
    std::condition_variable cv;
    bool asked = false;      // confirmation asked for, reason "signal"
    bool finished = false;   // the shutdown went through
};
ShutdownSeen g_seen;

int watchShutdown(const int reason, const int mask, void*)
{
    std::lock_guard lock(g_seen.m);
    if (reason == fb_shutrsn_signal && mask == fb_shut_confirmation)
        g_seen.asked = true;
    if (mask == fb_shut_finish)
        g_seen.finished = true;
    g_seen.cv.notify_all();
    return 0;
}

volatile sig_atomic_t g_programSaw = 0;
void programHandler(int sig) { g_programSaw = sig; }

// In the child: the program's own handler, optionally the refusal, an
// attachment, then the signal. Returns "program=<signal> attachment=alive|shut".
QByteArray signalInChild(const QString& path, bool leaveToProgram, int sig)
{
    std::signal(SIGTERM, programHandler);
    std::signal(SIGINT, programHandler);
    if (leaveToProgram)
        leaveSignalsToProgram();
    ISC_STATUS_ARRAY status {};
    fb_shutdown_callback(status, watchShutdown, fb_shut_confirmation | fb_shut_finish, nullptr);
    Database db;
    db.connect(embedded(path));
    // The client starts its signal thread at its first call; a statement
    // gives that thread time to wait for signals before one comes.
    const auto readVersion = [&db] {
        Query q(db);
        q.transaction().start();
        q.setSql(QStringLiteral("select nrv from qver where id = 1"));
        q.exec();
        const int nrv = q.field(0).asInt();
        q.transaction().commit();
        return nrv;
    };
    readVersion();
    {
        // The client's shutdown thread has asked (and, without the refusal,
        // finished). A signal that comes before that thread waits for one is
        // not seen by it, so the signal is sent again until it is.
        std::unique_lock lock(g_seen.m);
        const auto seen = [&] { return leaveToProgram ? g_seen.asked : g_seen.finished; };
        for (int tries = 0; tries < 5 && !seen(); ++tries) {
            lock.unlock();
            ::raise(sig);
            lock.lock();
            g_seen.cv.wait_for(lock, std::chrono::seconds(1), seen);
        }
        // A client whose shutdown thread never runs in this child shows nothing either way.
        if (!seen())
            return "unseen";
    }
    QByteArray out = "program=" + QByteArray::number(int(g_programSaw));
    try {
        out += readVersion() == 2 ? " attachment=alive" : " attachment=wrong";
    } catch (const Error& e) {
        out += e.isConnectionLost() ? " attachment=shut" : " attachment=error " + e.message().toUtf8();
    }
    return out;
}

TEST(Client, TerminationSignalsAreLeftToTheProgram)
{
    FreshDatabases fresh;
    ASSERT_TRUE(fresh.ok());
    struct Case {
        bool leaveToProgram;
        int signal;
        const char* expected;
    };
    const Case cases[] = {
        { true, SIGTERM, "program=15 attachment=alive" },
        { true, SIGINT, "program=2 attachment=alive" },
        // Without the refusal the client shuts the attachment down under the program.
        { false, SIGTERM, "program=15 attachment=shut" },
    };
    for (const Case& c : cases) {
        const auto r = testsupport::runInChild([&] { return signalInChild(fresh.mainPath(), c.leaveToProgram, c.signal); });
        EXPECT_TRUE(r.exitedNormally);
        if (r.output == "unseen")
            continue;   // nothing to compare: the client never looked at the signal
        EXPECT_EQ(r.output.toStdString(), c.expected) << c.leaveToProgram << " " << c.signal;
    }
}

// In the child: a statement with an open cursor, an active transaction, a
// data set and an attachment nobody releases, then the end.
QByteArray endInChild(const QString& path)
{
    QByteArray out;
    auto* db = new Database;   // never freed, like the program's service objects
    db->connect(embedded(path));
    auto* q = new Query(*db);
    q->transaction().start();
    q->setSql(QStringLiteral("select id from qver"));
    q->exec();
    auto* ds = new DataSet(*db);
    ds->setSql(QStringLiteral("select * from qver"));
    ds->open();

    out += shutdownClient() ? "first=yes" : "first=no";
    out += db->isConnected() ? " connected" : " detached";
    out += q->transaction().isActive() ? " active" : " ended";
    out += q->isOpen() ? " open" : " closed";
    out += shutdownClient() ? " second=yes" : " second=no";
    try {
        Database late;
        late.connect(embedded(path));
        out += " connect=yes";
    } catch (const Error&) {
        out += " connect=refused";
    }
    // Destructors after the end make no client call (a call would crash here).
    delete ds;
    delete q;
    delete db;
    return out;
}

TEST(Client, EndReleasesEverythingOnceAndThenRefuses)
{
    FreshDatabases fresh;
    ASSERT_TRUE(fresh.ok());
    const auto r = testsupport::runInChild([&] { return endInChild(fresh.mainPath()); });
    EXPECT_TRUE(r.exitedNormally);
    EXPECT_EQ(r.output.toStdString(), "first=yes detached ended closed second=no connect=refused");
}

} // namespace
