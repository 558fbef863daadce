#pragma once
// One running instance per account: a lock file named after the lock's
// name, held for the life of this object. A lock left by a process that
// has died is taken over.
#include <QLockFile>
#include <QString>

#include <memory>

namespace shell {

class SingleInstanceLock {
public:
    explicit SingleInstanceLock(const QString& name);

    // True when this process now holds the lock (or already did).
    bool tryLock();
    bool isLocked() const;
    const QString& lockFilePath() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace shell
