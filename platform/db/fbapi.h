#pragma once
// Access to the Firebird OO API for the layer's own sources.
#include <firebird/Interface.h>

namespace tdb {

Firebird::IMaster* fbMaster();
Firebird::IUtil* fbUtil();

// A status object for a sequence of calls; check() throws tdb::Error on failure.
class Status {
public:
    Status();
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    Firebird::CheckStatusWrapper* operator&() { return &wrapper_; }
    Firebird::CheckStatusWrapper* get() { return &wrapper_; }
    bool failed() const { return (wrapper_.getState() & Firebird::IStatus::STATE_ERRORS) != 0; }
    void check();            // throws and clears
    void clear() { wrapper_.init(); }

private:
    Firebird::CheckStatusWrapper wrapper_;
};

} // namespace tdb
