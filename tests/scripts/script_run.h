#pragma once
// One run of a script of scripts/ under bash: its exit code and its merged
// output (code -1 when it did not finish within a minute).
#include "support/fresh_databases.h"

#include <QProcess>
#include <QString>
#include <QStringList>

struct ScriptRun {
    int code = -1;
    QString output;
};

inline ScriptRun runScript(const QString& script, const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), QStringList{testsupport::sourceDir() + QStringLiteral("/scripts/") + script} + args);
    if (!p.waitForFinished(60000))
        return {};
    return {p.exitCode(), QString::fromUtf8(p.readAll())};
}
