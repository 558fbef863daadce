// The layering check: the source tree passes; in a scratch tree each back
// include fails the check naming its file and line, and includes that keep
// to the floors pass.
#include "script_run.h"
#include "support/fresh_databases.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs scripts/check_layers.sh with one argument, the root of the tree to check. Through
// runScript, a code of -1 means the script did not finish within a minute.
ScriptRun checkLayers(const QString& root)
{
    return runScript(QStringLiteral("check_layers.sh"), {root});
}

TEST(CheckLayers, TheSourceTreeKeepsItsFloors)
{
    // The real tree must give exit code 0 and also no output at all, so a stray message from the
    // script fails the test even when the code is 0.
    const ScriptRun r = checkLayers(testsupport::sourceDir());
    EXPECT_EQ(r.code, 0) << r.output.toStdString();
    EXPECT_TRUE(r.output.isEmpty()) << r.output.toStdString();
}

TEST(CheckLayers, BackIncludesFailWithFileAndLine)
{
    // A file path relative to the scratch root, the quoted header that file includes, and whether
    // the check must accept that include.
    struct Case {
        const char* file;
        const char* include;
        bool allowed;
    };
    const Case cases[] = {
        {"platform/db/query.cpp", "framework/util/vsys.h", false},
        {"platform/ini/meminifile.h", "lrv_api/dll_records.h", false},
        {"platform/shell/x.cpp", "app/shell/unittd.h", false},
        {"lrv_api/lrv_exports.h", "framework/util/mytime.h", false},
        {"framework/util/vsys.cpp", "framework/dataui/xibutton.h", false},
        {"framework/util/vsys.cpp", "framework/core/xlorkanplus.h", false},
        {"framework/dataui/multiedit.cpp", "framework/core/ln_dialog.h", false},
        {"framework/core/ln_usr.cpp", "dialogs_library/msg_kit.h", false},
        {"framework/core/ln_usr.cpp", "app/shell/wfdm.h", false},
        {"dialogs_library/get_num.cpp", "framework/core/ln_dialog.h", false},
        {"app/shell/unittd.cpp", "dialogs_library/dll_common.h", false},
        {"bench/x/bench_x.cpp", "dialogs_library/calc_logic.h", false},
        {"app/shell/unittd.cpp", "app/moulds/formy.h", false},
        {"app/shell/unittd.cpp", "app/statistics/utd_hd.h", false},
        {"app/events/events.cpp", "app/shell/unittd.h", false},
        // Down a floor, beside it, or within a module.
        {"framework/dataui/multiedit.cpp", "framework/util/mytime.h", true},
        {"framework/core/ln_dialog.cpp", "lrv_api/lrv_exports.h", true},
        {"dialogs_library/get_num.cpp", "framework/dataui/multiedit.h", true},
        {"app/moulds/formy.cpp", "app/shell/unittd.h", true},
        {"app/shell/main.cpp", "app/moulds/formy.h", true},
        {"app/statistics/utd_hd.cpp", "app/shell/wfdm.h", true},
        {"app/events/events.cpp", "app/events/events.h", true},
        {"tests/dialogs_library/test_calc.cpp", "dialogs_library/calc_form.h", true},
    };
    // Each case gets a scratch tree of its own holding just this one file, so a failure can only
    // come from this one include.
    for (const Case& c : cases) {
        QTemporaryDir scratch;
        ASSERT_TRUE(scratch.isValid());
        const QString path = scratch.filePath(QString::fromUtf8(c.file));
        // Creates the file's folders under the scratch root, e.g. "platform/db" for
        // "platform/db/query.cpp".
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("// scratch\n#include <QString>\n#include \"") + c.include + "\"\n");
        f.close();
        const ScriptRun r = checkLayers(scratch.path());
        // Labels each expectation with its pair, e.g. "app/shell/unittd.cpp ->
        // app/moulds/formy.h", so a failure names the include.
        const std::string what = std::string(c.file) + " -> " + c.include;
        if (c.allowed) {
            EXPECT_EQ(r.code, 0) << what << ": " << r.output.toStdString();
        } else {
            // A refused include must give exactly code 1. A timeout (-1) or any other code fails,
            // even though the check did not pass.
            EXPECT_EQ(r.code, 1) << what;
            EXPECT_TRUE(r.output.startsWith(QString::fromUtf8(c.file) + QStringLiteral(":3: "))) << what << ": "
                                                                                                 << r.output.toStdString();
        }
    }
}

} // namespace
