/*
 * An SQL console form. Build adopts the host's Firebird attachment and creates one data set shown
 * in the grid. Each "Wykonaj" calls Run with its box's text, which closes the previous result and
 * rolls back its transaction, binds pdt1 and pdt2 where the statement holds them, and opens the
 * new one. Errors from setting, binding or opening are caught in Run and written to the message
 * box. Any other handler exception goes through guarded() and dll_ShowModal to the export's guard.
 * QDLLEdytorSQL builds, shows and frees the form, doing nothing for a null attachment.
 */
#include "dialogs_library/edytorsql.h"

#include "dialogs_library/msg_kit.h"
#include "dialogs_library/sqlhighlighter.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/mytime.h"
#include "lrv_api/lrv_exports.h"
#include "platform/db/dataset.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// Both statement boxes start with this text.
const QString kStart = QStringLiteral("select * from ");
const QColor kDarkRed(0x80, 0, 0);

QPlainTextEdit* statementBox(QWidget* parent, const char* name)
{
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(QString::fromLatin1(name));
    QFont f(QStringLiteral("Courier New"), 10);
    f.setStyleHint(QFont::Monospace);
    m->setFont(f);
    // Highlights the box's document; no pointer to it is kept here.
    new TSqlHighlighter(m->document());
    m->setPlainText(kStart);
    return m;
}

TMultiEdit* dateTimeBox(QWidget* parent, const char* name)
{
    auto* e = new TMultiEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMeMode(meDateTime);
    e->setMinimumWidth(170);
    // Both parameters start at the current date and time.
    e->setVDateTime(Tmytime::Now());
    return e;
}

// An exact comparison, so callers pass the upper-case name.
bool holdsParam(const tdb::Query& q, const QString& upperName)
{
    for (int pos = 0; pos < q.paramCount(); ++pos)
        if (q.paramName(pos) == upperName)
            return true;
    return false;
}

} // namespace

TLN_DLL_EdytorSQL::TLN_DLL_EdytorSQL()
{
    setObjectName(QStringLiteral("TLN_DLL_EdytorSQL"));
    setWindowTitle(QStringLiteral("Edytor SQL"));
    resize(900, 650);

    AdvMemo1 = statementBox(this, "AdvMemo1");
    AdvMemo2 = statementBox(this, "AdvMemo2");
    MultiEdit1 = dateTimeBox(this, "MultiEdit1");
    MultiEdit2 = dateTimeBox(this, "MultiEdit2");
    auto* run1 = msg_Button(QStringLiteral("Wykonaj"), this);
    run1->setObjectName(QStringLiteral("XiButton_run1"));
    auto* run2 = msg_Button(QStringLiteral("Wykonaj"), this);
    run2->setObjectName(QStringLiteral("XiButton_run2"));
    auto* tables = msg_Button(QStringLiteral("Lista tabel"), this);
    tables->setObjectName(QStringLiteral("XiButton_tables"));
    XDBGrid1 = new TVXDBGrid(this);
    XDBGrid1->setObjectName(QStringLiteral("XDBGrid1"));
    Memo_msg = new QPlainTextEdit(this);
    Memo_msg->setObjectName(QStringLiteral("Memo_msg"));
    Memo_msg->setReadOnly(true);
    Memo_msg->setMaximumHeight(70);
    QPalette pal = Memo_msg->palette();
    pal.setColor(QPalette::Text, kDarkRed);
    Memo_msg->setPalette(pal);

    // Through guarded() no exception crosses the modal loop: the form ends with dll_TagFailed and
    // dll_ShowModal raises it again.
    connect(run1, &QAbstractButton::clicked, this, guarded([this](bool) { Run(AdvMemo1->toPlainText()); }));
    connect(run2, &QAbstractButton::clicked, this, guarded([this](bool) { Run(AdvMemo2->toPlainText()); }));
    connect(tables, &QAbstractButton::clicked, this, guarded([this](bool) { ListTables(); }));

    auto* params = new QHBoxLayout;
    params->addWidget(new QLabel(QStringLiteral("pdt1"), this));
    params->addWidget(MultiEdit1);
    params->addWidget(new QLabel(QStringLiteral("pdt2"), this));
    params->addWidget(MultiEdit2);
    params->addStretch();
    params->addWidget(tables);
    auto* statements = new QGridLayout;
    statements->addWidget(AdvMemo1, 0, 0);
    statements->addWidget(AdvMemo2, 0, 1);
    statements->addWidget(run1, 1, 0, Qt::AlignLeft);
    statements->addWidget(run2, 1, 1, Qt::AlignLeft);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(statements);
    lay->addLayout(params);
    // Stretch 1 gives the grid all spare height.
    lay->addWidget(XDBGrid1, 1);
    lay->addWidget(Memo_msg);
}

TLN_DLL_EdytorSQL::~TLN_DLL_EdytorSQL()
{
    // Members are destroyed after this body and child widgets after them, so the grid is detached
    // before ds_ is freed.
    XDBGrid1->setDataSet(nullptr);
    // The last statement's transaction ends with the window.
    if (ds_) {
        ds_->close();
        ds_->transaction().rollbackQuietly();
    }
}

void TLN_DLL_EdytorSQL::Build(Firebird::IAttachment* att)
{
    // Adopts the host's attachment into db_.
    db_.adopt(att, 3);
    // Its own transaction: read committed, read-only.
    ds_ = std::make_unique<tdb::DataSet>(db_);
    ds_->setDateTimeFormat(QStringLiteral("dd.mm.yyyy hh:mm:ss"));
    // The grid shows whatever ds_ holds next.
    XDBGrid1->setDataSet(ds_.get());
}

void TLN_DLL_EdytorSQL::showError(const QString& message)
{
    Memo_msg->setPlainText(message);
}

void TLN_DLL_EdytorSQL::Run(const QString& sql)
{
    // A new run clears the previous message.
    Memo_msg->clear();
    // The previous statement's transaction ends here.
    ds_->close();
    ds_->transaction().rollbackQuietly();
    try {
        ds_->setSql(sql);
        tdb::Query& q = ds_->query();
        // Example: "select * from t where d > :pdt1" binds only pdt1.
        if (holdsParam(q, QStringLiteral("PDT1")))
            q.setDays(QStringLiteral("pdt1"), MultiEdit1->vDateTime());
        if (holdsParam(q, QStringLiteral("PDT2")))
            q.setDays(QStringLiteral("pdt2"), MultiEdit2->vDateTime());
        ds_->open();
    } catch (const std::exception& e) {
        // After an error nothing stays open, so the grid is empty and no transaction remains.
        ds_->close();
        ds_->transaction().rollbackQuietly();
        showError(QString::fromUtf8(e.what()));
    }
}

void TLN_DLL_EdytorSQL::ListTables()
{
    // Lists only tables whose system flag is 0.
    Run(QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS where RDB$SYSTEM_FLAG = 0 "));
}

LRV_EXPORT void QDLLEdytorSQL(Firebird::IAttachment* db)
{
    dll_GuardVoid("QDLLEdytorSQL", [&] {
        // A null attachment shows nothing.
        if (!db)
            return;
        std::unique_ptr<TLN_DLL_EdytorSQL> f = dll_NewForm<TLN_DLL_EdytorSQL>();
        f->Build(db);
        // The Tag is not used; the form is freed when f leaves scope.
        dll_ShowModal(*f);
    });
}
