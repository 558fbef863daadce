#pragma once
// A report source over rows held in memory, and the file readers of the
// export tests (pdftotext, python3 with openpyxl and zipfile): a missing
// reader fails the test.
#include "platform/report/report.h"

#include <QProcess>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

namespace reporttest {

class RowsSource : public report::DataSource {
public:
    QStringList fields;
    QList<QVariantList> rows;
    int rowCount() override { return int(rows.size()); }
    QVariant value(int row, const QString& field) override
    {
        const int c = int(fields.indexOf(field));
        return c < 0 ? QVariant() : rows[row][c];
    }
    QString displayText(int row, const QString& field) override
    {
        const QVariant v = value(row, field);
        return v.typeId() == QMetaType::Double ? QString::asprintf("%.2f", v.toDouble()) : v.toString();
    }
};

// Standard output of a reader; the test fails when it cannot run or fails.
inline QString runReader(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(-1)) {
        ADD_FAILURE() << "reader missing: " << program.toStdString();
        return {};
    }
    p.waitForFinished(-1);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        ADD_FAILURE() << program.toStdString() << " failed: " << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QString pdfText(const QString& path) { return runReader(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")}); }

inline QString python(const QString& script, const QString& path)
{
    return runReader(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
}

// Every cell of the first sheet, "value|type" per cell, rows on lines.
inline QString xlsxCells(const QString& path)
{
    return python(QStringLiteral("import sys, openpyxl\n"
                                 "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                 "for row in ws.iter_rows():\n"
                                 "    print('\\t'.join('%s|%s' % (c.value, c.data_type) for c in row))\n"),
                  path);
}

// The names in a ZIP file, then the text of one member.
inline QString zipMember(const QString& path, const QString& member)
{
    return python(QStringLiteral("import sys, zipfile\n"
                                 "z = zipfile.ZipFile(sys.argv[1])\n"
                                 "assert z.testzip() is None\n"
                                 "print(' '.join(z.namelist()))\n"
                                 "print(z.read('%1').decode('utf-8'))\n")
                      .arg(member),
                  path);
}

// The tag and text of every element of an XML file, parsed.
inline QString xmlElements(const QString& path)
{
    return python(QStringLiteral("import sys, xml.etree.ElementTree as E\n"
                                 "for e in E.parse(sys.argv[1]).getroot().iter():\n"
                                 "    print(e.tag, (e.text or '').strip())\n"),
                  path);
}

} // namespace reporttest
