#pragma once
// The Firebird client of the whole process: how it meets termination signals
// and how it ends.
//
// Every database, transaction, statement and service of the layer is known
// here, so that the end releases all of them, statements first, then
// transactions, then services and attachments, before the client shuts
// down; wherever they live (a window, a service object that is never freed,
// a cache). After that the
// layer makes no client call: a connect fails and the objects' destructors
// find nothing left to release.
//
// Main thread only.

namespace tdb {

class Database;
class Query;
class Service;
class Transaction;

// Refuses the client's own reaction to SIGINT and SIGTERM (at its first
// attachment it installs handlers that shut every attachment down while the
// process runs on). For a program that routes those signals to its own
// orderly close; call it once, before the first attachment.
void leaveSignalsToProgram();

// Releases everything the layer holds, shuts the client down and returns
// true; once: later calls do nothing and return false. Call it at the end of
// main, never from a static destructor.
bool shutdownClient();
bool clientShutDown();

namespace client_detail {
// Kept by the layer's classes for the life of each object.
void add(Database* db);
void remove(Database* db);
void add(Transaction* tra);
void remove(Transaction* tra);
void add(Query* q);
void remove(Query* q);
void add(Service* svc);
void remove(Service* svc);
} // namespace client_detail

} // namespace tdb
