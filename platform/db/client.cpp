#include "platform/db/client.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/service.h"
#include "platform/db/transaction.h"

#include <ibase.h>

#include <algorithm>
#include <vector>

namespace tdb {
namespace {

// Never freed: objects that outlive main (statics, service objects) still
// find their lists when they go.
template <class T>
std::vector<T*>& live()
{
    static auto* const list = new std::vector<T*>;
    return *list;
}

template <class T>
void drop(T* item)
{
    std::vector<T*>& list = live<T>();
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

bool g_shutDown = false;

// The client's signal shutdown asks for confirmation first: refused.
int confirmShutdown(const int reason, const int, void*)
{
    return reason == fb_shutrsn_signal ? 1 : 0;
}

} // namespace

void leaveSignalsToProgram()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    ISC_STATUS_ARRAY status {};
    fb_shutdown_callback(status, confirmShutdown, fb_shut_confirmation, nullptr);
}

bool shutdownClient()
{
    if (g_shutDown)
        return false;
    // Copies: releasing may not add or remove, but a list must not change under the loop.
    for (Query* q : std::vector<Query*>(live<Query>()))
        q->releaseClientHandles();
    for (Transaction* t : std::vector<Transaction*>(live<Transaction>()))
        t->rollbackQuietly();
    for (Service* svc : std::vector<Service*>(live<Service>()))
        svc->detach();
    for (Database* db : std::vector<Database*>(live<Database>()))
        db->disconnect();
    g_shutDown = true;
    fb_shutdown(10000, fb_shutrsn_app_stopped);
    return true;
}

bool clientShutDown() { return g_shutDown; }

namespace client_detail {
void add(Database* db) { live<Database>().push_back(db); }
void remove(Database* db) { drop(db); }
void add(Transaction* tra) { live<Transaction>().push_back(tra); }
void remove(Transaction* tra) { drop(tra); }
void add(Query* q) { live<Query>().push_back(q); }
void remove(Query* q) { drop(q); }
void add(Service* svc) { live<Service>().push_back(svc); }
void remove(Service* svc) { drop(svc); }
} // namespace client_detail

} // namespace tdb
