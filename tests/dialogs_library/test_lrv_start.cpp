// The library as the program sees it: what it exports, its start, and the
// records as they cross a library boundary.
#include "lrv_api/dll_slots.h"
#include "lrv_api/lrv_exports.h"
#include "framework/core/dll_params.h"

#include "support/modal_answer.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <dlfcn.h>

extern "C" {
void lrv_probe_params_ex(TDLL_ParamsEx p, TDLL_ParamsEx* seen);
void lrv_probe_params(TDLL_Params p, TDLL_Params* seen);
}

namespace {

QString libraryPath()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&DLL_Start), &info) || !info.dli_fname)
        return {};
    return QString::fromLocal8Bit(info.dli_fname);
}

QSet<QString> declaredExports()
{
    QFile f(qEnvironmentVariable("TANDREL_SOURCE_DIR") + "/lrv_api/lrv_exports.h");
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QSet<QString> names;
    const QRegularExpression re(R"(^LRV_EXPORT\s+[^(]*?\b(\w+)\s*\()", QRegularExpression::MultilineOption);
    for (auto it = re.globalMatch(QString::fromUtf8(f.readAll())); it.hasNext();)
        names << it.next().captured(1);
    return names;
}

} // namespace

TEST(LrvStart, LibraryExportsOnlyItsExportFunctions)
{
    const QSet<QString> declared = declaredExports();
    ASSERT_EQ(declared.size(), 38);
    ASSERT_TRUE(declared.contains("DLL_Start"));

    const QString lib = libraryPath();
    ASSERT_TRUE(lib.endsWith("libLRV_Forms.so")) << lib.toStdString();
    QProcess nm;
    nm.start("nm", {"-D", "--defined-only", lib});
    ASSERT_TRUE(nm.waitForFinished(30000));
    ASSERT_EQ(nm.exitCode(), 0);
    const QStringList lines = QString::fromLocal8Bit(nm.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    const QSet<QString> linkerSymbols = {"_init", "_fini", "_edata", "_end", "__bss_start"};
    QStringList foreign;
    bool start = false;
    for (const QString& line : lines) {
        const QString name = line.section(' ', -1).section('@', 0, 0);
        if (name == "DLL_Start")
            start = true;
        if (!declared.contains(name) && !linkerSymbols.contains(name))
            foreign << name;
    }
    EXPECT_TRUE(start);
    // The framework's globals (Vsys, hooks) and every C++ name stay inside.
    EXPECT_TRUE(foreign.isEmpty()) << foreign.join(' ').left(2000).toStdString();

    // The root object and its services belong to the program: the library's
    // whole symbol table names none of them, while it has its own helper object.
    QProcess all;
    all.start("nm", {"-C", lib});
    ASSERT_TRUE(all.waitForFinished(30000));
    ASSERT_EQ(all.exitCode(), 0);
    const QString table = QString::fromLocal8Bit(all.readAllStandardOutput());
    EXPECT_TRUE(table.contains(QRegularExpression(R"(\bVsys\b)")));
    for (const char* name : {"TXLorkanPlus", "LorkanPlus", "TLN_Dialog", "TLN_Usr", "TLNConfig"})
        EXPECT_FALSE(table.contains(QRegularExpression(QStringLiteral(R"(\b%1\b)").arg(QLatin1String(name))))) << name;
}

TEST(LrvStart, HostWindowOwnsLibraryForms)
{
    QWidget host;
    host.setObjectName("host");
    DLL_Start(&host);
    QWidget* owner = nullptr;
    testsupport::answerNextModal([&](QWidget* w) {
        owner = w->parentWidget();
        w->close();
    });
    TDLL_PickResult r{};
    QDLLDGETIE(&r, "Adres");
    EXPECT_EQ(owner, &host);
    ASSERT_NE(DLLValue(r.s0), nullptr);
    EXPECT_STREQ(r.s0, "");
    DLL_Start(nullptr);
}

TEST(LrvStart, RecordsCrossALibraryBoundaryWhole)
{
    // Every slot of a program-side record set to a distinct value, the last
    // byte (high byte of d[16]) included.
    TDLL_ParamsEx p;
    InitDLLParamsEx(p);
    std::string texts[65];
    for (int k = 0; k < 65; ++k) {
        texts[k] = "s" + std::to_string(k) + " ąę";
        p.s[k] = texts[k].c_str();
        p.i[k] = k * 3 - 100;
        p.b[k] = k % 2;
        p.c[k] = 0x010101 * k;
    }
    for (int k = 0; k < 17; ++k) {
        p.l[k] = (int64_t(1) << 40) + k;
        p.d[k] = -45000.25 - k;
    }
    TDLL_ParamsEx seen;
    std::memset(&seen, 0, sizeof seen);
    lrv_probe_params_ex(p, &seen);
    EXPECT_EQ(std::memcmp(&seen, &p, sizeof p), 0);
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(&seen)[sizeof seen - 1], 0xC0); // sign and exponent of d[16]
    for (int k = 0; k < 65; ++k)
        EXPECT_STREQ(seen.s[k], texts[k].c_str());

    TDLL_Params q{};
    q.s[7] = "ostatni";
    q.i[7] = -5;
    q.b[7] = true;
    q.c[7] = 0x123456;
    q.d[7] = 46000.5;
    TDLL_Params seenQ{};
    lrv_probe_params(q, &seenQ);
    EXPECT_EQ(std::memcmp(&seenQ, &q, sizeof q), 0);
}
