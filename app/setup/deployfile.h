#pragma once
// The deployment settings beside an installed program belong to the plant:
// the shipped file is copied there only when none is there, readable and
// writable by its owner only (0600), and a file that is there is never
// replaced. A newer shipped file adds only the keys (and sections) the
// plant's file lacks, with their shipped values; every value, comment and
// line the plant's file holds stays as it is.
#include <QString>
#include <QStringList>

struct DeployFileResult {
    bool ok = false;
    bool created = false;       // the shipped file was copied (none was there)
    QStringList added;          // "section/key" entries added to the plant's file
    QString error;
};

DeployFileResult installDeployFile(const QString& shippedFile, const QString& plantFile);
