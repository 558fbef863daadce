#pragma once
// Firebird's service manager: backup and restore of a database by the engine
// itself, reading a consistent snapshot while other attachments work on.
//
// A service is embedded ("service_mgr", the in-process engine, which works
// on this computer's files) or on a server ("host:service_mgr" or
// "host/port:service_mgr"), where every path is a path on the server's disk.
// Every Service is known to the client (client.h), so the end of the process
// detaches one that is still attached. Main thread only.
#include <QString>
#include <functional>

namespace Firebird { class IService; }

namespace tdb {

// Where a database name lives: server empty for an embedded file.
struct ServerPath {
    QString server;   // "", "localhost", "host" or "host/port"
    QString path;     // the file on that server
    bool operator==(const ServerPath&) const = default;
};

// A name without ":" is an embedded file; a single letter before ":" that is
// followed by "\" or "/" is a drive path on "localhost"; otherwise the server
// is the text before the first ":" and the path the rest.
ServerPath splitServerPath(const QString& name);

struct ServiceParams {
    QString server;     // empty: the embedded engine
    QString user;       // optional
    QString password;   // optional
};

using ServiceLine = std::function<void(const QString& line)>;

class Service {
public:
    Service();
    ~Service();
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    // Throws tdb::Error, also once the client has shut down.
    void attach(const ServiceParams& params);
    void detach();   // never throws
    bool isAttached() const { return svc_ != nullptr; }

    // Verbose backup of database (a path on the service's side) into file;
    // each output line is handed to onLine as it comes. Throws tdb::Error
    // when the service fails (the lines until then have been handed on).
    void backup(const QString& database, const QString& file, const ServiceLine& onLine = {});
    // Restores file into a new database (replace: over an existing one),
    // verbose, the same way.
    void restore(const QString& file, const QString& database, bool replace, const ServiceLine& onLine = {});

private:
    void run(const unsigned char* spb, unsigned length, const ServiceLine& onLine);
    // Polls until the running action has ended (at most 10 seconds).
    void waitUntilIdle() noexcept;

    Firebird::IService* svc_ = nullptr;
};

} // namespace tdb
