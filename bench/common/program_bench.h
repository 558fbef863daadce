#pragma once
// Shared by the register benchmarks: the program started offscreen on a
// benchmark's database, and the register a modal loop shows.
#include "app/shell/utd_fo.h"
#include "support/program_sandbox.h"

#include <QLabel>
#include <QWidget>

#include <cstdio>
#include <initializer_list>

namespace tdb {
class Database;
}

namespace bench {

// The program's folders and data module with the given modules and windows registered.
class Program {
public:
    explicit Program(std::initializer_list<TTD_FO_Module> modules);
    bool ok() const { return ok_; }
    // The program's main database becomes db's, with an administrator logged in.
    static void attach(tdb::Database& db);

private:
    testsupport::ProgramSandbox box_{{.databases = false}};
    QWidget appWindow_;
    bool ok_ = false;
};

// The register a modal loop shows; any other window is reported and closed (null).
template <class Register>
Register* shownRegister(QWidget* w)
{
    if (auto* reg = dynamic_cast<Register*>(w))
        return reg;
    const auto* label = w->findChild<QLabel*>(QStringLiteral("HTMLabel1"));
    std::fprintf(stderr, "unexpected window %s: %s\n", w->metaObject()->className(),
                 label ? qPrintable(label->text()) : "");
    w->close();
    return nullptr;
}

} // namespace bench
