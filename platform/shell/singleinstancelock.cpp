#include "platform/shell/singleinstancelock.h"

#include "platform/shell/specialfolders.h"

#include <QStandardPaths>

namespace shell {

namespace {
QString lockFileName(const QString& name)
{
    QString safe;
    for (QChar c : name)
        safe += (c.isLetterOrNumber() && c.unicode() < 128) ? c : QLatin1Char('_');
    return safe + QStringLiteral(".lock");
}
} // namespace

SingleInstanceLock::SingleInstanceLock(const QString& name)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = privateTempFolder();
    m_path = dir + QLatin1Char('/') + lockFileName(name);
    m_lock = std::make_unique<QLockFile>(m_path);
    // A live holder keeps the lock however long it runs; only a dead one loses it.
    m_lock->setStaleLockTime(0);
}

bool SingleInstanceLock::tryLock()
{
    return m_lock->isLocked() || m_lock->tryLock(0);
}

bool SingleInstanceLock::isLocked() const
{
    return m_lock->isLocked();
}

} // namespace shell
