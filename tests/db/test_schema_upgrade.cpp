// Schema upgrades: db/upgrade_databases.sh brings an existing database up to
// the numbered scripts, each in its own transaction, and keeps its rows; a
// database of the last release, upgraded, ends with a new one's metadata.
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "support/fresh_databases.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The last script of db/main (and db/foto) in the release this tree follows.
// Later scripts, in any number range, reach its databases by upgrade only.
constexpr int kReleaseLastScript = 550;

// What one run of a command left behind. exitCode stays -1 unless the process ended with a normal
// exit, so a crash can never pass for success. out and err hold its whole standard output and
// standard error, decoded as UTF-8; the tests search them for script names and for "applied ..."
// lines.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts the program with its arguments and waits up to 120000 ms (two minutes) for it. Both
// output streams are read only after that wait, so they hold everything the process printed by
// then.
ToolRun runProcess(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(120000);
    ToolRun r;
    // A crashed process reports -1 here rather than whatever exit code Qt holds, so a caller's
    // check against 0 also treats a crash as failure.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// The tool of a db/ tree (the source tree's, or a scratch copy) on a folder.
ToolRun upgrade(const QString& dbTree, const QString& folder)
{
    // Runs the upgrade_databases.sh of the given tree through bash on a folder of databases. A
    // scratch tree made with extra scripts, or with scripts removed, therefore has its own copy of
    // the tool run, with that tree's scripts.
    return runProcess(QStringLiteral("bash"), {dbTree + QStringLiteral("/upgrade_databases.sh"), folder});
}

// The db/ folder of the source tree. Its main/ and foto/ subfolders hold the numbered scripts that
// every test compares against.
QString sourceDb() { return testsupport::sourceDir() + QStringLiteral("/db"); }

// Only *.sql files, sorted by name. Because the names start with three digits, name order is
// number order: "215_late.sql" sorts before "300_ln_dict.sql". A name without a number, such as
// "ln_extra.sql", sorts after all the digits.
QStringList scriptNames(const QString& dir)
{
    return QDir(dir).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
}

// True only when the file opens and every byte is written. The QFile closes when the function
// returns, so the file is complete by the time the caller passes its path on.
bool writeText(const QString& path, const QByteArray& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// A database made the way builds made them before scripts were recorded:
// every script up to lastNr in one isql run, DDL committed as it goes.
bool makeUnrecordedDatabase(const QString& file, int dialect, const QString& scriptDir, int lastNr)
{
    // The isql input starts with the dialect and the CREATE DATABASE statement. SET AUTODDL ON
    // commits each DDL statement as it runs, so a later script in the same run can use objects
    // that an earlier one created.
    QByteArray sql = "SET SQL DIALECT " + QByteArray::number(dialect) + ";\n"
        "CREATE DATABASE '" + file.toUtf8() + "' USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1250 COLLATION PXW_PLK;\n"
        "SET AUTODDL ON;\n";
    for (const QString& name : scriptNames(scriptDir)) {
        // The script's number is its first three characters. With lastNr 200, "200_x.sql" is kept
        // and "215_x.sql" is skipped. A name with no leading number reads as 0 and is always kept.
        // With lastNr 0, only such names and the 000 scripts are kept.
        if (name.left(3).toInt() > lastNr)
            continue;
        QFile f(scriptDir + QLatin1Char('/') + name);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        // A newline goes after each script, so a file with no final newline cannot run into the
        // first statement of the next one.
        sql += f.readAll() + "\n";
    }
    // The final COMMIT keeps any data statements the scripts ran, since AUTODDL commits only DDL.
    sql += "COMMIT;\n";
    // The temporary folder and its input file are deleted when the function returns. isql has
    // already finished by then.
    QTemporaryDir tmp;
    const QString input = tmp.filePath(QStringLiteral("old.sql"));
    if (!writeText(input, sql))
        return false;
    QProcess p;
    // isql gets SYSDBA as its user from the environment. ISC_PASSWORD is removed, so no password
    // comes from the environment of the test run.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
    env.remove(QStringLiteral("ISC_PASSWORD"));
    p.setProcessEnvironment(env);
    // -q runs quietly, -b stops at the first error with a nonzero exit code, -ch UTF8 sets the
    // connection character set, and -i reads the generated file.
    p.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-ch"), QStringLiteral("UTF8"),
                                        QStringLiteral("-i"), input});
    p.waitForFinished(120000);
    // Success means isql exited normally with code 0. Because of -b, any failing statement turns
    // the result false.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A connection to one database file as SYSDBA. Each helper call uses its own transaction on it.
// Dialect 1 is passed for the photo databases, which are made in dialect 1.
class Db {
public:
    Db(const QString& path, int dialect = 3)
    {
        tdb::ConnectParams p;
        p.database = path;
        p.user = QStringLiteral("SYSDBA");
        p.dialect = dialect;
        db.connect(p);
    }
    // Runs one statement and commits it. If exec throws, for example the tdb::Error the tests
    // expect from a refused insert, the exception leaves before the commit.
    void run(const QString& sql)
    {
        tdb::Query q(db);
        q.transaction().start();
        q.setSql(sql);
        q.exec();
        q.transaction().commit();
    }
    // The first column of every row, as text.
    QStringList column(const QString& sql)
    {
        // Read-only. The transaction is rolled back quietly once the rows are read. NULL is shown
        // as "<null>", and values are trimmed so that padded CHAR columns compare as plain text.
        tdb::Query q(db);
        q.transaction().start();
        q.setSql(sql);
        QStringList out;
        for (q.exec(); !q.eof(); q.next())
            out << (q.field(0).isNull() ? QStringLiteral("<null>") : q.field(0).asString().trimmed());
        q.close();
        q.transaction().rollbackQuietly();
        return out;
    }
    // Every column of every row, trimmed and joined by "|".
    QStringList rows(const QString& sql)
    {
        // Like column, but it joins every column of a row with "|". The metadata comparison uses
        // these lines as whole items, so two databases differ wherever any one cell differs.
        tdb::Query q(db);
        q.transaction().start();
        q.setSql(sql);
        QStringList out;
        for (q.exec(); !q.eof(); q.next()) {
            QStringList cells;
            for (int i = 0; i < q.fieldCount(); ++i)
                cells << (q.field(i).isNull() ? QStringLiteral("<null>") : q.field(i).asString().trimmed());
            out << cells.join(QLatin1Char('|'));
        }
        q.close();
        q.transaction().rollbackQuietly();
        return out;
    }
    // Every relation that is not a system one, which covers views too, sorted by name. Tests
    // compare these lists between an upgraded database and a new one.
    QStringList tables()
    {
        return column(QStringLiteral("select rdb$relation_name from rdb$relations "
                                     "where coalesce(rdb$system_flag, 0) = 0 order by 1"));
    }
    // The connection itself. It is opened in the constructor and lives as long as the Db object.
    tdb::Database db;
};

// "NNN" of every recorded script, in number order.
QStringList recordedNumbers(Db& d)
{
    // Each number is padded to three digits, so 5 becomes "005" and 300 stays "300". That matches
    // what numbersOf takes from file names, so the two lists can be compared directly.
    QStringList out;
    for (const QString& nr : d.column(QStringLiteral("select nr from schema_scripts order by nr")))
        out << QStringLiteral("%1").arg(nr.toInt(), 3, 10, QLatin1Char('0'));
    return out;
}

// The first three characters of each file name: "300_ln_dict.sql" gives "300". Applied to
// scriptNames, the list is in number order.
QStringList numbersOf(const QStringList& names)
{
    QStringList out;
    for (const QString& n : names)
        out << n.left(3);
    return out;
}

// The database's metadata by kind, each kind's lines sorted. Names the engine
// makes up (RDB$..., INTEG_...) and column positions are left out: they
// follow the order the scripts ran in, which is what an upgrade changes.
QMap<QString, QStringList> metadata(Db& d)
{
    // An SQL expression template. It blanks a name that starts with RDB$ or INTEG_, so objects the
    // engine named compare equal even when their generated suffixes differ.
    const QString userName = QStringLiteral("case when %1 starting with 'RDB$' or %1 starting with 'INTEG_' "
                                            "then '' else %1 end");
    // The columns that describe a field's type. The optional ones are coalesced to a fixed value,
    // so a NULL in one database and a NULL in the other give the same line.
    const QString type = QStringLiteral("f.rdb$field_type, coalesce(f.rdb$field_sub_type, 0), f.rdb$field_length, "
                                        "coalesce(f.rdb$field_precision, 0), coalesce(f.rdb$field_scale, 0), "
                                        "coalesce(f.rdb$character_length, 0), coalesce(f.rdb$character_set_id, -1)");
    QMap<QString, QStringList> m;
    // Tables and views by name, type and view source, so a view also differs when its definition
    // differs.
    m[QStringLiteral("tables")] = d.rows(QStringLiteral(
        "select rdb$relation_name, coalesce(rdb$relation_type, 0), rdb$view_source from rdb$relations "
        "where coalesce(rdb$system_flag, 0) = 0"));
    // Each column's table, name, type, collation, nullability, default, computed source, domain
    // name and identity type. Column position is left out, and an engine-named domain is blanked
    // through userName.
    m[QStringLiteral("columns")] = d.rows(QStringLiteral(
        "select rf.rdb$relation_name, rf.rdb$field_name, %1, coalesce(rf.rdb$collation_id, f.rdb$collation_id, -1), "
        "coalesce(rf.rdb$null_flag, f.rdb$null_flag, 0), coalesce(rf.rdb$default_source, f.rdb$default_source), "
        "f.rdb$computed_source, %2, coalesce(rf.rdb$identity_type, -1) "
        "from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
        "join rdb$relations r on r.rdb$relation_name = rf.rdb$relation_name "
        "where coalesce(r.rdb$system_flag, 0) = 0").arg(type, userName.arg(QStringLiteral("f.rdb$field_name"))));
    // Only domains the scripts named. The RDB$ domains made for single columns are already
    // described under columns.
    m[QStringLiteral("domains")] = d.rows(QStringLiteral(
        "select f.rdb$field_name, %1, coalesce(f.rdb$null_flag, 0), f.rdb$default_source, f.rdb$validation_source "
        "from rdb$fields f where coalesce(f.rdb$system_flag, 0) = 0 and f.rdb$field_name not starting with 'RDB$'")
        .arg(type));
    // An index by its table, fields and kind; a foreign key also by the table it refers to.
    m[QStringLiteral("indexes")] = d.rows(QStringLiteral(
        "select i.rdb$relation_name, %1, coalesce(i.rdb$unique_flag, 0), coalesce(i.rdb$index_type, 0), "
        "coalesce(i.rdb$index_inactive, 0), i.rdb$expression_source, "
        "(select list(x.f) from (select trim(s.rdb$field_name) f from rdb$index_segments s "
        "  where s.rdb$index_name = i.rdb$index_name order by s.rdb$field_position) x), "
        "rc.rdb$constraint_type, %2, ri.rdb$relation_name, rfc.rdb$update_rule, rfc.rdb$delete_rule "
        "from rdb$indices i "
        "left join rdb$relation_constraints rc on rc.rdb$index_name = i.rdb$index_name "
        "left join rdb$indices ri on ri.rdb$index_name = i.rdb$foreign_key "
        "left join rdb$ref_constraints rfc on rfc.rdb$constraint_name = rc.rdb$constraint_name "
        "where coalesce(i.rdb$system_flag, 0) = 0")
        .arg(userName.arg(QStringLiteral("i.rdb$index_name")), userName.arg(QStringLiteral("rc.rdb$constraint_name"))));
    // A CHECK constraint can be backed by more than one trigger that has the same source. distinct
    // collapses those into one line per constraint.
    m[QStringLiteral("checks")] = d.rows(QStringLiteral(
        "select distinct rc.rdb$relation_name, %1, t.rdb$trigger_source from rdb$relation_constraints rc "
        "join rdb$check_constraints cc on cc.rdb$constraint_name = rc.rdb$constraint_name "
        "join rdb$triggers t on t.rdb$trigger_name = cc.rdb$trigger_name "
        "where rc.rdb$constraint_type = 'CHECK'").arg(userName.arg(QStringLiteral("rc.rdb$constraint_name"))));
    // Triggers are compared by name, table, type, sequence, whether active, and source. Triggers
    // that back CHECK constraints are left out, since the checks kind covers them.
    m[QStringLiteral("triggers")] = d.rows(QStringLiteral(
        "select t.rdb$trigger_name, t.rdb$relation_name, t.rdb$trigger_type, t.rdb$trigger_sequence, "
        "coalesce(t.rdb$trigger_inactive, 0), t.rdb$trigger_source from rdb$triggers t "
        "where coalesce(t.rdb$system_flag, 0) = 0 "
        "and not exists (select 1 from rdb$check_constraints c where c.rdb$trigger_name = t.rdb$trigger_name)"));
    // Procedures by name and source. A procedure redefined by a script that runs in a different
    // order shows up here, which is what the comparison test relies on.
    m[QStringLiteral("procedures")] = d.rows(QStringLiteral(
        "select rdb$procedure_name, rdb$procedure_source from rdb$procedures where coalesce(rdb$system_flag, 0) = 0"));
    // Procedure parameters by procedure, name, direction, position, type, nullability and default.
    m[QStringLiteral("parameters")] = d.rows(QStringLiteral(
        "select pp.rdb$procedure_name, pp.rdb$parameter_name, pp.rdb$parameter_type, pp.rdb$parameter_number, %1, "
        "coalesce(pp.rdb$null_flag, 0), pp.rdb$default_source from rdb$procedure_parameters pp "
        "join rdb$fields f on f.rdb$field_name = pp.rdb$field_source where coalesce(pp.rdb$system_flag, 0) = 0")
        .arg(type));
    // Functions the scripts define, by name and source.
    m[QStringLiteral("functions")] = d.rows(QStringLiteral(
        "select rdb$function_name, rdb$function_source from rdb$functions where coalesce(rdb$system_flag, 0) = 0"));
    // Generators by initial value and increment only. Their current values are not compared, so
    // the rows a test inserts make no difference here.
    m[QStringLiteral("generators")] = d.rows(QStringLiteral(
        "select rdb$generator_name, coalesce(rdb$initial_value, 0), coalesce(rdb$generator_increment, 1) "
        "from rdb$generators where coalesce(rdb$system_flag, 0) = 0"));
    // Exceptions by name and message.
    m[QStringLiteral("exceptions")] = d.rows(QStringLiteral(
        "select rdb$exception_name, rdb$message from rdb$exceptions where coalesce(rdb$system_flag, 0) = 0"));
    // Sorting each kind removes any effect of the order in which the system tables return rows.
    for (QStringList& lines : m)
        lines.sort();
    return m;
}

// What one database's metadata has and the other's lacks, kind by kind;
// empty when they are alike.
QString metadataDifference(Db& upgraded, Db& made)
{
    // metadata fills the same set of kinds for both databases, so every kind of the upgraded
    // database is present in the new one's map.
    const QMap<QString, QStringList> a = metadata(upgraded);
    const QMap<QString, QStringList> b = metadata(made);
    QString out;
    // The map walks its kinds in key order, so the output lists checks, columns, domains and so on
    // alphabetically. Within a kind, "only upgraded" lines come before "only new" lines. A
    // procedure with two sources, for example, gives "procedures only upgraded: NAME|src" and then
    // "procedures only new: NAME|src".
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        const QStringList& other = b[it.key()];
        for (const QString& line : it.value())
            if (!other.contains(line))
                out += it.key() + QStringLiteral(" only upgraded: ") + line + QLatin1Char('\n');
        for (const QString& line : other)
            if (!it.value().contains(line))
                out += it.key() + QStringLiteral(" only new: ") + line + QLatin1Char('\n');
    }
    return out;
}

// A scratch copy of db/ with the scripts up to `last`, or every one (-1).
bool copyDbTree(const QString& to, int last = -1)
{
    // Copies the source db/ to `to` with cp -r. `to` must not exist yet, or cp would put the copy
    // inside it instead.
    if (runProcess(QStringLiteral("cp"), {QStringLiteral("-r"), sourceDb(), to}).exitCode != 0)
        return false;
    // Only main/ and foto/ are pruned. With last 550, "551_x.sql" is removed and "550_x.sql"
    // stays. With -1, nothing is removed.
    for (const QString& sub : {QStringLiteral("/main/"), QStringLiteral("/foto/")})
        for (const QString& name : scriptNames(to + sub))
            if (last >= 0 && name.left(3).toInt() > last && !QFile::remove(to + sub + name))
                return false;
    return true;
}

// A folder holding both databases of the last release (made from the scripts
// up to kReleaseLastScript), made once for the tests that upgrade copies of them.
QString releaseDatabases()
{
    // The folder and the flag are function-local statics. They live for the whole test run, and
    // the lambda that builds the databases runs only on the first call.
    static QTemporaryDir dir;
    static const bool made = [] {
        const QString tree = dir.filePath(QStringLiteral("db"));
        const QString folder = dir.filePath(QStringLiteral("databases"));
        // It succeeds only if the pruned copy's highest main script is exactly kReleaseLastScript.
        // An empty list gives value(-1), an empty string, and so reads as 0 and fails. The tree's
        // tool, run on the empty folder, then makes both databases.
        return dir.isValid() && copyDbTree(tree, kReleaseLastScript)
            && scriptNames(tree + "/main").value(scriptNames(tree + "/main").size() - 1).left(3).toInt()
                   == kReleaseLastScript   // the release's last script is still in db/main
            && upgrade(tree, folder).exitCode == 0;
    }();
    // An empty path signals that the release databases could not be made. copyReleaseDatabases
    // checks for it.
    return made ? dir.filePath(QStringLiteral("databases")) : QString();
}

// Copies of the release databases in `folder`.
bool copyReleaseDatabases(const QString& folder)
{
    // Each test gets its own copies of both files. The shared release databases are never upgraded
    // and stay at the release state for later tests.
    const QString from = releaseDatabases();
    if (from.isEmpty())
        return false;
    for (const QString& name : {QStringLiteral("formy_db.fdb"), QStringLiteral("fotobase.fdb")})
        if (!testsupport::copyFile(from + QLatin1Char('/') + name, folder + QLatin1Char('/') + name))
            return false;
    return true;
}

} // namespace

// A database of the last release, upgraded with every script of this tree,
// has a new database's tables, columns, indexes, triggers, procedures and
// generators, whatever number ranges the later scripts use.
TEST(SchemaUpgrade, UpgradedReleaseDatabaseEndsLikeANewOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(copyReleaseDatabases(dir.path())) << "no databases of the scripts up to " << kReleaseLastScript;
    // The source tree's tool is run on copies that stop at kReleaseLastScript, so every later
    // script reaches these databases by upgrade only.
    const ToolRun upgraded = upgrade(sourceDb(), dir.path());
    ASSERT_EQ(upgraded.exitCode, 0) << upgraded.err.toStdString();

    testsupport::FreshDatabases fresh;
    ASSERT_TRUE(fresh.ok());
    {
        Db d(dir.filePath(QStringLiteral("formy_db.fdb")));
        Db n(fresh.mainPath());
        EXPECT_EQ(recordedNumbers(d), recordedNumbers(n));
        EXPECT_EQ(metadataDifference(d, n), QString());
    }
    // The photo databases are opened with dialect 1, the dialect they are made in.
    Db d(dir.filePath(QStringLiteral("fotobase.fdb")), 1);
    Db n(fresh.photoPath(), 1);
    EXPECT_EQ(recordedNumbers(d), recordedNumbers(n));
    EXPECT_EQ(metadataDifference(d, n), QString());
}

// The comparison itself, on a tree with two later scripts in low ranges: 215
// keeps to the rule and leaves the databases alike although it runs in
// another order; 525 redefines a procedure that release script 530 defines
// too, so the upgraded and the new database end with different sources.
TEST(SchemaUpgrade, ComparisonFindsWhatTheOrderOfScriptsChanged)
{
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    const QString later = tree.filePath(QStringLiteral("db"));
    ASSERT_TRUE(copyDbTree(later));
    // A later script numbered below the release's last one. It only adds objects, so running it
    // after 550 instead of in number order must leave the upgraded database like a new one.
    ASSERT_TRUE(writeText(later + "/main/215_late.sql",
                          "CREATE TABLE T215 (ID INTEGER DEFAULT 0 NOT NULL, N VARCHAR(20) DEFAULT 'x');\n"
                          "CREATE INDEX T215_N ON T215 (N);\nCREATE GENERATOR GEN_T215;\n"
                          "ALTER TABLE FORMY ADD T215_REF INTEGER DEFAULT 0;\n"));
    // The upgraded database already has the release's 530 when this script runs, so its body R = 9
    // stays. In the new database 530 runs after it, and 530's source is what remains, so the
    // procedure differs.
    ASSERT_TRUE(writeText(later + "/main/525_in_use.sql",
                          "SET TERM ^ ;\nALTER PROCEDURE ID_FORMY_IN_USE (ID INTEGER) RETURNS (R INTEGER) AS\n"
                          "BEGIN\n  R = 9;\n  SUSPEND;\nEND^\nSET TERM ; ^\n"));
    QTemporaryDir upgradedDir;
    QTemporaryDir newDir;
    ASSERT_TRUE(copyReleaseDatabases(upgradedDir.path()));
    const ToolRun up = upgrade(later, upgradedDir.path());
    ASSERT_EQ(up.exitCode, 0) << up.err.toStdString();
    // An empty folder: the tool makes new databases there from the same tree, and they serve as
    // the reference.
    const ToolRun made = upgrade(later, newDir.path());
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    Db d(upgradedDir.filePath(QStringLiteral("formy_db.fdb")));
    Db n(newDir.filePath(QStringLiteral("formy_db.fdb")));
    const QString difference = metadataDifference(d, n);
    // Each entry opens a line with its kind; a source may span lines.
    const QRegularExpression entry(QStringLiteral("^[a-z]+ only (upgraded|new): "),
                                   QRegularExpression::MultilineOption);
    // Exactly two entries: the procedure once from each side. Nothing is reported for the 215
    // table, index, generator or column.
    EXPECT_EQ(difference.count(entry), 2) << difference.toStdString();
    // Only procedures differ, and within a kind the upgraded side is written first, so the
    // difference text must start with the upgraded body.
    EXPECT_TRUE(difference.startsWith(QStringLiteral("procedures only upgraded: ID_FORMY_IN_USE|BEGIN\n  R = 9;")))
        << difference.toStdString();
    EXPECT_TRUE(difference.contains(QStringLiteral("\nprocedures only new: ID_FORMY_IN_USE|"))) << difference.toStdString();
}

// A new main database records every script file in number order. None of them has a NULL applied
// value, so each one counts as having run.
TEST(SchemaUpgrade, TemplatesRecordEveryScript)
{
    testsupport::FreshDatabases fresh;
    ASSERT_TRUE(fresh.ok());
    Db main(fresh.mainPath());
    EXPECT_EQ(main.column(QStringLiteral("select name from schema_scripts order by nr")), scriptNames(sourceDb() + "/main"));
    EXPECT_EQ(main.column(QStringLiteral("select count(*) from schema_scripts where applied is null")), QStringList{"0"});
    Db photo(fresh.photoPath(), 1);
    EXPECT_EQ(photo.column(QStringLiteral("select name from schema_scripts order by nr")), scriptNames(sourceDb() + "/foto"));
}

TEST(SchemaUpgrade, DatabaseOfAnEarlierBuildGetsTheNewScriptsAndKeepsItsRows)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString mainPath = dir.filePath(QStringLiteral("formy_db.fdb"));
    const QString photoPath = dir.filePath(QStringLiteral("fotobase.fdb"));
    // The main database is built from the scripts up to 200 in dialect 3. The photo database gets
    // only the 000 scripts in dialect 1, and neither has a scripts table.
    ASSERT_TRUE(makeUnrecordedDatabase(mainPath, 3, sourceDb() + "/main", 200));
    ASSERT_TRUE(makeUnrecordedDatabase(photoPath, 1, sourceDb() + "/foto", 0));

    QString salt;
    {
        Db d(mainPath);
        // There is no SCHEMA_SCRIPTS table, so the tool has to treat this database as one whose
        // scripts were never recorded.
        ASSERT_FALSE(d.tables().contains(QStringLiteral("SCHEMA_SCRIPTS")));
        d.run(QStringLiteral("insert into formy (nazwa, kod1) values ('Forma Łódź', 'F-1')"));
        d.run(QStringLiteral("insert into ln_users (nazwisko, pass) values ('Kowalski', 'x')"));
        d.run(QStringLiteral("insert into log1 (te, usr, ev) values (1, 'Kowalski', 'zdarzenie')"));
        // The salt is read before the upgrade, so the later check can show that the row survived
        // with the same value.
        salt = d.column(QStringLiteral("select salt from ln_salt")).value(0);
    }

    const ToolRun first = upgrade(sourceDb(), dir.path());
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    // 300_ln_dict.sql is above 200, so the first run applies it and says so on standard output.
    EXPECT_TRUE(first.out.contains(QStringLiteral("applied 300_ln_dict.sql"))) << first.out.toStdString();

    QStringList recordedAfterFirst;
    {
        Db d(mainPath);
        // Its schema is now the one a new database gets.
        testsupport::FreshDatabases fresh;
        ASSERT_TRUE(fresh.ok());
        EXPECT_EQ(d.tables(), Db(fresh.mainPath()).tables());
        // The scripts up to 200 count as applied (no time); the later ones ran.
        EXPECT_EQ(recordedNumbers(d), numbersOf(scriptNames(sourceDb() + "/main")));
        // Every script up to 200 is recorded with a NULL applied value. The count of NULL rows
        // must equal the number of recorded scripts with nr <= 200.
        EXPECT_EQ(d.column(QStringLiteral("select count(*) from schema_scripts where applied is null")),
                  QStringList{QString::number(d.column(QStringLiteral("select nr from schema_scripts where nr <= 200")).size())});
        // The rows survive.
        EXPECT_EQ(d.column(QStringLiteral("select nazwa || '|' || kod1 from formy")), QStringList{"Forma Łódź|F-1"});
        EXPECT_EQ(d.column(QStringLiteral("select nazwisko from ln_users")), QStringList{"Kowalski"});
        EXPECT_EQ(d.column(QStringLiteral("select ev from log1")), QStringList{"zdarzenie"});
        EXPECT_EQ(d.column(QStringLiteral("select salt from ln_salt")), QStringList{salt});
        // The new table takes its ids from its generator.
        d.run(QStringLiteral("insert into ln_dict (typ, kod, fraza) values (7, 'K', 'Zażółć')"));
        // With only typ, kod and fraza given, the row reads "1:0:0": id 1 from the generator, and
        // kolor and id_o at 0.
        EXPECT_EQ(d.column(QStringLiteral("select id || ':' || kolor || ':' || id_o from ln_dict")), QStringList{"1:0:0"});
        // The applied time is part of each line, so if the second run rewrote any record, this
        // snapshot would no longer match.
        recordedAfterFirst = d.column(QStringLiteral("select nr || applied from schema_scripts order by nr"));
    }
    {
        // The photo database counts 000 as had and gets the later photo scripts.
        Db photo(photoPath, 1);
        EXPECT_EQ(recordedNumbers(photo), numbersOf(scriptNames(sourceDb() + "/foto")));
        EXPECT_TRUE(photo.tables().contains(QStringLiteral("FOTOGRAFIE")));
    }

    // A second run finds nothing to do and changes nothing.
    const ToolRun second = upgrade(sourceDb(), dir.path());
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
    // An up-to-date database gets no "applied" lines at all.
    EXPECT_TRUE(second.out.trimmed().isEmpty()) << second.out.toStdString();
    Db d(mainPath);
    EXPECT_EQ(d.column(QStringLiteral("select nr || applied from schema_scripts order by nr")), recordedAfterFirst);
    // Still one row: 300_ln_dict.sql did not run again and recreate or refill the table.
    EXPECT_EQ(d.column(QStringLiteral("select count(*) from ln_dict")), QStringList{"1"});
}

// A database that had the mould and event scripts (up to 530) gets the
// mould's columns, the companies and the name/code rule; its moulds and what
// refers to them stay, the new integer columns read 0, a missing name or
// code becomes empty.
TEST(SchemaUpgrade, DatabaseWithMouldsGetsTheMouldColumnsAndKeepsItsRows)
{
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    const QString older = tree.filePath(QStringLiteral("db"));
    // The scratch tree is a full copy, pruned below to the main scripts up to 530.
    ASSERT_EQ(runProcess(QStringLiteral("cp"), {QStringLiteral("-r"), sourceDb(), older}).exitCode, 0);
    for (const QString& name : scriptNames(older + "/main")) {
        if (name.left(3).toInt() > 530) {
            ASSERT_TRUE(QFile::remove(older + "/main/" + name));
        }
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // An empty folder, so the pruned tree's tool makes databases that stop at script 530.
    ASSERT_EQ(upgrade(older, dir.path()).exitCode, 0);
    const QString mainPath = dir.filePath(QStringLiteral("formy_db.fdb"));
    {
        Db d(mainPath);
        // These rows go in before the name/code rule exists. Mould 6 has no code and mould 7 has
        // no name.
        d.run(QStringLiteral("insert into formy (id, nazwa, kod1, counter) values (5, 'Kubek żółty', 'K-5', 120)"));
        d.run(QStringLiteral("insert into formy (id, nazwa) values (6, 'Bez kodu')"));
        d.run(QStringLiteral("insert into formy (id, kod1) values (7, 'BEZ-NAZWY')"));
        d.run(QStringLiteral("insert into formy_l (idf, ids) values (5, 1)"));
        d.run(QStringLiteral("insert into formy_liczniki (id_f, stan, ostan) values (5, 120, 0)"));
        d.run(QStringLiteral("insert into maszyny (id, nazwa, symbol1, formaz) values (3, 'Prasa', 'P-3', 5)"));
    }

    const ToolRun r = upgrade(sourceDb(), dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    Db d(mainPath);
    EXPECT_EQ(recordedNumbers(d), numbersOf(scriptNames(sourceDb() + "/main")));
    testsupport::FreshDatabases fresh;
    ASSERT_TRUE(fresh.ok());
    Db made(fresh.mainPath());
    EXPECT_EQ(d.tables(), made.tables());
    const QString columns = QStringLiteral("select rdb$field_name from rdb$relation_fields where rdb$relation_name = 'FORMY' "
                                           "order by rdb$field_name");
    EXPECT_EQ(d.column(columns), made.column(columns));

    // In SQL, concatenating a NULL gives NULL. So "6|Bez kodu||0" shows that the missing code
    // became an empty string and the new counter became 0, not NULL.
    EXPECT_EQ(d.column(QStringLiteral("select id || '|' || nazwa || '|' || kod1 || '|' || counter from formy order by id")),
              (QStringList{"5|Kubek żółty|K-5|120", "6|Bez kodu||0", "7||BEZ-NAZWY|0"}));
    // All three moulds read 0 in every integer column the upgrade added.
    EXPECT_EQ(d.column(QStringLiteral("select count(*) from formy where status = 0 and fp = 0 and countmode = 0 "
                                      "and id_zorvan = 0 and firmaw_id = 0 and firmap_id = 0 and firmaprod_id = 0 "
                                      "and foto1 = 0 and foto2 = 0 and foto3 = 0 and foto4 = 0")),
              QStringList{"3"});
    EXPECT_EQ(d.column(QStringLiteral("select idf || ':' || ids from formy_l")), QStringList{"5:1"});
    // The upgraded procedure still finds mould 5 in use through the rows inserted before the
    // upgrade; the test expects 2.
    EXPECT_EQ(d.column(QStringLiteral("select r from ID_FORMY_IN_USE(5)")), QStringList{"2"});

    // A mould without a name or code is refused now; companies take ids
    // from their generator and join the moulds.
    EXPECT_THROW(d.run(QStringLiteral("insert into formy (id, kod1) values (8, 'X')")), tdb::Error);
    EXPECT_THROW(d.run(QStringLiteral("insert into formy (id, nazwa) values (8, 'X')")), tdb::Error);
    // This is the first company, so its generator gives it id 1, and the next update links mould 5
    // through firmap_id = 1.
    d.run(QStringLiteral("insert into firmy (nazwa) values ('Łódzka Sp. z o.o.')"));
    d.run(QStringLiteral("update formy set firmap_id = 1, barcodean = '2000000000053' where id = 5"));
    // The left join through FIRMAP_ID shows that the company's name reaches the mould.
    EXPECT_EQ(d.column(QStringLiteral("select F.barcodean || '|' || FM2.nazwa from formy F "
                                      "left join firmy FM2 on FM2.id = F.FIRMAP_ID where F.id = 5")),
              QStringList{"2000000000053|Łódzka Sp. z o.o."});
}

TEST(SchemaUpgrade, FailingScriptIsRolledBackWholeAndStopsTheTool)
{
    // A scratch copy of db/ with three new scripts; the middle one fills the
    // table it creates, which Firebird refuses before the commit.
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    const QString db = tree.filePath(QStringLiteral("db"));
    ASSERT_EQ(runProcess(QStringLiteral("cp"), {QStringLiteral("-r"), sourceDb(), db}).exitCode, 0);
    // 910 is valid and runs first. 930 would run after 920 if the tool did not stop.
    ASSERT_TRUE(writeText(db + "/main/910_first.sql", "CREATE TABLE T910 (ID INTEGER);\n"));
    ASSERT_TRUE(writeText(db + "/main/920_broken.sql",
                          "CREATE TABLE T920 (ID INTEGER);\nCREATE GENERATOR GEN_T920;\nINSERT INTO T920 (ID) VALUES (1);\n"));
    ASSERT_TRUE(writeText(db + "/main/930_after.sql", "CREATE TABLE T930 (ID INTEGER);\n"));

    testsupport::FreshDatabases fresh;
    ASSERT_TRUE(fresh.ok());
    {
        Db d(fresh.mainPath());
        // A row written before the upgrade, to show that a failed upgrade leaves existing data
        // alone.
        d.run(QStringLiteral("insert into formy (nazwa, kod1) values ('zostaje', 'Z')"));
    }
    // The scratch tree's tool runs on the existing fresh databases, so only 910, 920 and 930 are
    // new to them.
    const ToolRun r = upgrade(db, fresh.folder());
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("920_broken.sql"))) << r.err.toStdString();
    // 910 was applied and committed before 920 failed.
    EXPECT_TRUE(r.out.contains(QStringLiteral("applied 910_first.sql"))) << r.out.toStdString();

    Db d(fresh.mainPath());
    const QStringList tables = d.tables();
    // T910 stays. T920 and its generator are absent, so all of 920 was rolled back. T930 is absent
    // because the tool stopped at the failure.
    EXPECT_TRUE(tables.contains(QStringLiteral("T910")));
    EXPECT_FALSE(tables.contains(QStringLiteral("T920")));
    EXPECT_FALSE(tables.contains(QStringLiteral("T930")));
    EXPECT_EQ(d.column(QStringLiteral("select count(*) from rdb$generators where rdb$generator_name = 'GEN_T920'")), QStringList{"0"});
    const QStringList recorded = recordedNumbers(d);
    // Only 910 is recorded. A failed script and the scripts after it are not recorded.
    EXPECT_TRUE(recorded.contains(QStringLiteral("910")));
    EXPECT_FALSE(recorded.contains(QStringLiteral("920")));
    EXPECT_FALSE(recorded.contains(QStringLiteral("930")));
    EXPECT_EQ(d.column(QStringLiteral("select nazwa from formy")), QStringList{"zostaje"});
}

TEST(SchemaUpgrade, ScriptsThatBreakTheRulesAreRefusedBeforeAnythingRuns)
{
    struct Case {
        const char* what;
        const char* file;
        QByteArray text;
        const char* message;
    };
    // The four rule cases: a script with its own COMMIT, one that sets its own DDL mode, a number
    // already taken by 300_ln_dict.sql, and a name with no number. Each error must name the file
    // or say "used twice".
    const Case cases[] = {
        {"own commit", "910_commit.sql", "CREATE TABLE T910 (ID INTEGER);\nCOMMIT;\n", "910_commit.sql"},
        {"own DDL mode", "910_autoddl.sql", "SET AUTODDL ON;\nCREATE TABLE T910 (ID INTEGER);\n", "910_autoddl.sql"},
        {"number taken", "300_again.sql", "CREATE TABLE T910 (ID INTEGER);\n", "used twice"},
        {"no number", "ln_extra.sql", "CREATE TABLE T910 (ID INTEGER);\n", "ln_extra.sql"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own tree and its own fresh databases, so one refused script cannot
        // affect the next case.
        QTemporaryDir tree;
        const QString db = tree.filePath(QStringLiteral("db"));
        ASSERT_EQ(runProcess(QStringLiteral("cp"), {QStringLiteral("-r"), sourceDb(), db}).exitCode, 0);
        ASSERT_TRUE(writeText(db + "/main/" + c.file, c.text));
        // A valid script is added next to the bad one. If T905 is absent afterwards, the tool
        // refused before running any script, including one that sorts before the bad file.
        ASSERT_TRUE(writeText(db + "/main/905_fine.sql", "CREATE TABLE T905 (ID INTEGER);\n"));
        testsupport::FreshDatabases fresh;
        ASSERT_TRUE(fresh.ok());
        const ToolRun r = upgrade(db, fresh.folder());
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        Db d(fresh.mainPath());
        EXPECT_FALSE(d.tables().contains(QStringLiteral("T905")));
        EXPECT_FALSE(d.tables().contains(QStringLiteral("T910")));
    }
}

// Machines of the last release get their own columns (0 and empty texts
// filled in), and the link tables and procedures work on the upgraded rows.
TEST(SchemaUpgrade, DatabaseWithMachinesGetsTheMachineColumnsAndKeepsItsRows)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(copyReleaseDatabases(dir.path()));
    const QString mainPath = dir.filePath(QStringLiteral("formy_db.fdb"));
    {
        Db d(mainPath);
        // Machines 4 and 6 lack a symbol and a name. They are inserted before the upgrade adds the
        // rule.
        d.run(QStringLiteral("insert into maszyny (id, nazwa, symbol1, formaz) values (3, 'Prasa łódzka', 'P-3', 5)"));
        d.run(QStringLiteral("insert into maszyny (id, nazwa) values (4, 'Bez symbolu')"));
        d.run(QStringLiteral("insert into maszyny (id, symbol1) values (6, 'BEZ-NAZWY')"));
        d.run(QStringLiteral("insert into formy (id, nazwa, kod1) values (5, 'Kubek', 'K-5')"));
        d.run(QStringLiteral("insert into formy (id, nazwa, kod1) values (7, 'Talerz', 'T-7')"));
    }

    const ToolRun r = upgrade(sourceDb(), dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    Db d(mainPath);
    testsupport::FreshDatabases fresh;
    ASSERT_TRUE(fresh.ok());
    Db made(fresh.mainPath());
    EXPECT_EQ(d.tables(), made.tables());
    const QString columns = QStringLiteral("select rdb$field_name from rdb$relation_fields where rdb$relation_name = 'MASZYNY' "
                                           "order by rdb$field_name");
    EXPECT_EQ(d.column(columns), made.column(columns));
    // The seven trailing zeros are rok, foto1 to foto4, id_w and id_lp, all 0 after the upgrade.
    // The empty field between the bars is symbol1 set to an empty string, not NULL.
    EXPECT_EQ(d.column(QStringLiteral("select id || '|' || nazwa || '|' || symbol1 || '|' || formaz || '|' || rok || foto1 "
                                      "|| foto2 || foto3 || foto4 || id_w || id_lp from maszyny order by id")),
              (QStringList{"3|Prasa łódzka|P-3|5|0000000", "4|Bez symbolu||0|0000000", "6||BEZ-NAZWY|0|0000000"}));
    // Since the upgrade, a machine without a name or without a symbol is refused.
    EXPECT_THROW(d.run(QStringLiteral("insert into maszyny (id, symbol1) values (8, 'X')")), tdb::Error);
    EXPECT_THROW(d.run(QStringLiteral("insert into maszyny (id, nazwa) values (8, 'X')")), tdb::Error);

    // Parameters copied from machine 3 to 4, not from a missing machine.
    d.run(QStringLiteral("update maszyny set oil = 2000000, waga = 1.234, control = 'Siemens', wydajnosc = 7.5, "
                         "lokalizacja = 'Hala A' where id = 3"));
    // Machine 4 gets 3's parameters, so the first argument is the target and the second the
    // source. The result below shows that lokalizacja is not copied.
    d.run(QStringLiteral("execute procedure copy_m_params(4, 3)"));
    // There is no machine 99, so machine 6 keeps all its parameters NULL, shown as "-".
    d.run(QStringLiteral("execute procedure copy_m_params(6, 99)"));
    // Weight and output are scaled and cast to integers: 1.234 gives 1234 and 7.5 gives 75. This
    // keeps decimal formatting out of the comparison.
    EXPECT_EQ(d.column(QStringLiteral("select id || '|' || coalesce(oil, '-') || '|' || coalesce(cast(waga * 1000 as integer), '-') || '|' "
                                      "|| coalesce(control, '-') || '|' || coalesce(cast(wydajnosc * 10 as integer), '-') || '|' "
                                      "|| coalesce(lokalizacja, '-') from maszyny order by id")),
              (QStringList{"3|2000000|1234|Siemens|75|Hala A", "4|2000000|1234|Siemens|75|-", "6|-|-|-|-|-"}));

    // Links: one pair once; a deleted mould or machine takes its links along.
    d.run(QStringLiteral("insert into maszyny_l (idm, ids) values (3, 1)"));
    d.run(QStringLiteral("insert into maszyny_lf (idm, idf) values (3, 5)"));
    d.run(QStringLiteral("insert into maszyny_lf (idm, idf) values (3, 7)"));
    d.run(QStringLiteral("insert into maszyny_lf (idm, idf) values (4, 7)"));
    // A second identical machine-mould pair is refused.
    EXPECT_THROW(d.run(QStringLiteral("insert into maszyny_lf (idm, idf) values (3, 5)")), tdb::Error);
    // Deleting mould 7 also removes its links 3:7 and 4:7, which leaves only 3:5.
    d.run(QStringLiteral("delete from formy where id = 7"));
    EXPECT_EQ(d.column(QStringLiteral("select idm || ':' || idf from maszyny_lf order by idm, idf")), QStringList{"3:5"});
    // The procedure removes machine 3 together with its links in maszyny_lf and maszyny_l.
    // Machines 4 and 6 remain.
    d.run(QStringLiteral("execute procedure delete_maszyna(3)"));
    EXPECT_EQ(d.column(QStringLiteral("select count(*) from maszyny_lf")), QStringList{"0"});
    EXPECT_EQ(d.column(QStringLiteral("select count(*) from maszyny_l")), QStringList{"0"});
    EXPECT_EQ(d.column(QStringLiteral("select list(id) from maszyny")), QStringList{"4,6"});
}

TEST(SchemaUpgrade, DatabaseWithCompaniesGetsTheCompanyColumnsAndKeepsItsRows)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(copyReleaseDatabases(dir.path()));
    const QString mainPath = dir.filePath(QStringLiteral("formy_db.fdb"));
    {
        Db d(mainPath);
        d.run(QStringLiteral("insert into firmy (id, nazwa) values (3, 'Plast')"));
        d.run(QStringLiteral("insert into firmy (id, nazwa) values (4, 'Narzędziownia')"));
        // Mould 5 refers to company 3 as firmaw_id and to company 4 as firmaprod_id.
        d.run(QStringLiteral("insert into formy (id, nazwa, kod1, firmaw_id, firmaprod_id) values (5, 'Kubek', 'K-5', 3, 4)"));
    }

    const ToolRun r = upgrade(sourceDb(), dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    Db d(mainPath);
    testsupport::FreshDatabases fresh;
    ASSERT_TRUE(fresh.ok());
    Db made(fresh.mainPath());
    const QString columns = QStringLiteral("select rdb$field_name from rdb$relation_fields where rdb$relation_name = 'FIRMY' "
                                           "order by rdb$field_name");
    EXPECT_EQ(d.column(columns), made.column(columns));
    // Both companies keep their names, and the new column m reads 0.
    EXPECT_EQ(d.column(QStringLiteral("select id || '|' || nazwa || '|' || m from firmy order by id")),
              (QStringList{"3|Plast|0", "4|Narzędziownia|0"}));

    // A part's supplier counts as use and loses its link with the company; the typed name stays.
    d.run(QStringLiteral("insert into czesci (id, nazwa, dostawca, dostawca_id) values (1, 'Łożysko', 'Plast', 3)"));
    // With the mould and the part both referring to it, the procedure returns the 2 the test
    // expects.
    EXPECT_EQ(d.column(QStringLiteral("select r from firmy_in_use(3)")), QStringList{"2"});
    // After deleting company 3, the part's dostawca_id and the mould's firmaw_id read 0. The typed
    // name "Plast" and firmaprod_id 4 are left as they were.
    d.run(QStringLiteral("execute procedure delete_firma(3)"));
    EXPECT_EQ(d.column(QStringLiteral("select dostawca_id || '|' || dostawca from czesci")), QStringList{"0|Plast"});
    EXPECT_EQ(d.column(QStringLiteral("select firmaw_id || '|' || firmaprod_id from formy")), QStringList{"0|4"});
    EXPECT_EQ(d.column(QStringLiteral("select list(id) from firmy")), QStringList{"4"});
}

// A database made by the scripts before the documents table gets it; the
// documents take their ids from the generator and outlive their mould.
TEST(SchemaUpgrade, DatabaseBeforeTheDocumentsGetsTheirTableAndKeepsItsMoulds)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString tree = dir.filePath(QStringLiteral("db"));
    const QString folder = dir.filePath(QStringLiteral("databases"));
    // The tree stops at 869, so 870_dokumenty.sql is absent. The tool then makes databases without
    // the documents table.
    ASSERT_TRUE(copyDbTree(tree, 869));
    const ToolRun made = upgrade(tree, folder);
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    const QString mainPath = folder + QStringLiteral("/formy_db.fdb");
    {
        Db d(mainPath);
        ASSERT_FALSE(d.tables().contains(QStringLiteral("DOKUMENTY")));
        d.run(QStringLiteral("insert into formy (id, nazwa, kod1) values (5, 'Kubek', 'K-5')"));
    }
    // The full tree adds 870 and the scripts after it, and the tool reports each script it
    // applies.
    const ToolRun r = upgrade(sourceDb(), folder);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("applied 870_dokumenty.sql"))) << r.out.toStdString();
    Db d(mainPath);
    testsupport::FreshDatabases fresh;
    ASSERT_TRUE(fresh.ok());
    Db clean(fresh.mainPath());
    const QString columns = QStringLiteral("select rdb$field_name from rdb$relation_fields where rdb$relation_name = "
                                           "'DOKUMENTY' order by rdb$field_name");
    EXPECT_EQ(d.column(columns), clean.column(columns));
    EXPECT_EQ(d.column(QStringLiteral("select nazwa || '|' || kod1 from formy")), QStringList{"Kubek|K-5"});
    // One row is given id 0 and one has no id. They end as ids 1 and 2, so both take generator
    // values, and m and jest read 0.
    d.run(QStringLiteral("insert into dokumenty (id, nazwa, id_m) values (0, 'Instrukcja', 5)"));
    d.run(QStringLiteral("insert into dokumenty (nazwa, id_m) values ('Rysunek', 5)"));
    EXPECT_EQ(d.column(QStringLiteral("select id || '|' || m || '|' || jest from dokumenty order by id")),
              (QStringList{"1|0|0", "2|0|0"}));
    // The mould is deleted, but the documents keep id_m 5, so they outlive it.
    d.run(QStringLiteral("execute procedure delete_formy(5)"));
    EXPECT_EQ(d.column(QStringLiteral("select count(*) from formy")), QStringList{"0"});
    EXPECT_EQ(d.column(QStringLiteral("select id_m from dokumenty order by id")), (QStringList{"5", "5"}));
}
