#pragma once
// Whole-file bytes for the settings-dialog tests, and a fixture that puts
// a server INI file into a fresh folder.
#include "support/modal_answer.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace filebytes {

inline QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

inline bool write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace filebytes

// serwer.ini with the given bytes in a private folder; waiting modal answers dropped after each test.
template <const QByteArray& Content>
class ServerIniTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("serwer.ini"));
        ASSERT_TRUE(filebytes::write(path, Content));
    }
    void TearDown() override { testsupport::clearModalAnswers(); }
    QTemporaryDir dir;
    QString path;
};
