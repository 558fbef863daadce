#pragma once
// A small mould register for tests, registered as window 1 (class TFORMY)
// until the program's own register exists. It lists the moulds of the main
// database by id and stands on the slot's find id. In selection mode "OK"
// hands back the current mould (ID_Out, OutText nazwa + " [" + kod1 + "]")
// and "Anuluj" 0, both through WModalEnd.
#include "app/shell/utd_fo.h"
#include "framework/core/ln_wf.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/formbase.h"
#include "platform/db/query.h"
#include "support/modal_answer.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace testsupport {

class TestMouldRegister : public TFormBase, public ILN_WF_Form_Interface {
public:
    // What each shown register was opened with: "find <id> select <0|1> <question>".
    static inline QStringList seen;

    explicit TestMouldRegister(QWidget* parent) : TFormBase(parent)
    {
        auto* lay = new QVBoxLayout(this);
        question = new QLabel(this);
        list = new QListWidget(this);
        auto* ok = new QPushButton(QStringLiteral("OK"), this);
        auto* cancel = new QPushButton(QStringLiteral("Anuluj"), this);
        for (QWidget* w : {static_cast<QWidget*>(question), static_cast<QWidget*>(list), static_cast<QWidget*>(ok),
                           static_cast<QWidget*>(cancel)})
            lay->addWidget(w);
        connect(ok, &QPushButton::clicked, this, [this] { end(true); });
        connect(cancel, &QPushButton::clicked, this, [this] { end(false); });
    }

    void BuildForm() override
    {
        const TWindowsArrayRecord& s = slot();
        seen << QStringLiteral("find %1 select %2 %3").arg(s.ex_id_find).arg(int(s.Mode_Select)).arg(s.Mode_Select_caption);
        question->setText(s.Mode_Select_caption);
        tdb::Query q(*LorkanPlus->CFG->DB.BaseDataBase);
        q.transaction().start();
        q.setSql(QStringLiteral("select id, nazwa, kod1 from formy order by id"));
        q.exec();
        for (; !q.eof(); q.next()) {
            auto* item = new QListWidgetItem(q.field(1).asString() + QStringLiteral(" [") + q.field(2).asString()
                                                 + QStringLiteral("]"),
                                             list);
            item->setData(Qt::UserRole, q.field(0).asInt());
            if (item->data(Qt::UserRole).toInt() == s.ex_id_find)
                list->setCurrentItem(item);
        }
        q.close();
        q.transaction().commit();
    }
    int CommandGetSet(int, int) override { return 0; }

    // The mould the register stands on; 0 when none.
    int currentId() const { return list->currentItem() ? list->currentItem()->data(Qt::UserRole).toInt() : 0; }
    // Moves to mould id (nothing when it is not listed).
    void moveTo(int id)
    {
        for (int r = 0; r < list->count(); ++r)
            if (list->item(r)->data(Qt::UserRole).toInt() == id)
                list->setCurrentRow(r);
    }

    QLabel* question;
    QListWidget* list;

private:
    TWindowsArrayRecord& slot() const { return LorkanPlus->WF->L[Tag]; }
    void end(bool chosen)
    {
        TWindowsArrayRecord& s = slot();
        if (s.Mode_Select) {
            s.ID_Out = chosen ? currentId() : 0;
            if (chosen && list->currentItem())
                s.OutText = list->currentItem()->text();
        }
        LorkanPlus->WF->WModalEnd(this, chosen ? 1 : 0);
        close();
    }
};

// Window 1 is this register while the object lives: the class is given to
// TD_FO on an empty slot, and registered at once when `now` (otherwise by the
// next TD_FO->WindowRegister, as the main window's start-up does). Both go
// again at the end.
class MouldRegisterInstalled {
public:
    explicit MouldRegisterInstalled(bool now)
    {
        LorkanPlus->WF->L[1] = TWindowsArrayRecord{};
        TestMouldRegister::seen.clear();
        TD_FO->RegisterFormClass(QStringLiteral("TFORMY"), formClassOf<TestMouldRegister>());
        if (now)
            TD_FO->WindowRegister();
    }
    ~MouldRegisterInstalled()
    {
        TD_FO->RegisterFormClass(QStringLiteral("TFORMY"), {});
        LorkanPlus->WF->L[1] = TWindowsArrayRecord{};
    }
    MouldRegisterInstalled(const MouldRegisterInstalled&) = delete;
    MouldRegisterInstalled& operator=(const MouldRegisterInstalled&) = delete;
};

// Answers the register: moves to mould id and confirms, or with id 0 cancels.
// The id it stood on when shown goes to *shownOn when given.
inline ModalAnswer pickMould(int id, int* shownOn = nullptr)
{
    return [id, shownOn](QWidget* w) {
        auto* reg = dynamic_cast<TestMouldRegister*>(w);
        if (!reg) {
            ADD_FAILURE() << "not the mould register: " << w->metaObject()->className();
            w->close();
            return;
        }
        if (shownOn)
            *shownOn = reg->currentId();
        if (id == 0) {
            clickButton(QStringLiteral("Anuluj"))(w);
            return;
        }
        reg->moveTo(id);
        clickButton(QStringLiteral("OK"))(w);
    };
}

} // namespace testsupport
