#pragma once
// A photo slot driven as a user does, on the program's photo database: a
// picture from the clipboard through the photo form is stored and its id
// written into the row's column; the slot then shows it with its hint; "usuń"
// answered "Nie" keeps it, "Tak" writes 0 and keeps the photo itself.
// column() reads the column from the database; fill() runs the slot's owner
// road that shows the photo (a debounce, a tab loader).
#include "framework/core/lnconfig.h"
#include "framework/core/photoslot.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/xibutton.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "support/modal_answer.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

#include <functional>

namespace testsupport {

// The program's photo database connected for the guard's life.
struct PhotoStoreConnection {
    explicit PhotoStoreConnection(const QString& path)
    {
        LorkanPlus->CFG->DB.FOTODataBase->connect({path, QStringLiteral("SYSDBA"), QString(), 1});
    }
    ~PhotoStoreConnection() { LorkanPlus->CFG->DB.FOTODataBase->disconnect(); }
};

inline int photoStoreRows()
{
    tdb::Query q(*LorkanPlus->CFG->DB.FOTODataBase);
    q.transaction().start();
    q.setSql(QStringLiteral("select count(*) from fotografie"));
    q.exec();
    const int n = q.field(0).asInt();
    q.close();
    q.transaction().commit();
    return n;
}

// A picture put on the clipboard, loaded through the photo form that the
// slot's "Dodaj / zmień" opens, and confirmed.
inline void addPhotoFromClipboard(TPhotoSlot& slot)
{
    QImage picture(160, 120, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QApplication::clipboard()->setImage(picture);
    answerNextModal([](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("TQ_DLL_FOTO_LoadForm"));
        clickButton(QStringLiteral("Ładuj ze schowka"))(w);
        clickButton(QStringLiteral("OK"))(w);
    });
    slot.add->click();
}

// "usuń" answered "Nie" keeps photo in the column; answered "Tak" it writes 0.
inline void removeAnsweredNoThenYes(TPhotoSlot& slot, const std::function<int()>& column, int photo)
{
    answerNextModal(clickButton(QStringLiteral("Nie")));
    slot.remove->click();
    EXPECT_EQ(column(), photo);
    answerNextModal(clickButton(QStringLiteral("Tak")));
    slot.remove->click();
    EXPECT_EQ(column(), 0);
}

inline void exercisePhotoSlot(TPhotoSlot& slot, const std::function<int()>& column,
                              const std::function<void()>& fill, const QString& hint)
{
    ASSERT_TRUE(slot.add->isEnabled());
    ASSERT_TRUE(slot.remove->isEnabled());
    const int before = photoStoreRows();
    addPhotoFromClipboard(slot);
    const int photo = column();
    ASSERT_GT(photo, 0);
    EXPECT_EQ(photoStoreRows(), before + 1);

    slot.image->clear();
    fill();
    EXPECT_FALSE(slot.image->pixmap().isNull());
    EXPECT_EQ(slot.image->property("Tag").toInt(), photo);
    EXPECT_EQ(slot.image->toolTip(), hint);

    removeAnsweredNoThenYes(slot, column, photo);
    EXPECT_EQ(photoStoreRows(), before + 1);
    fill();
    EXPECT_TRUE(slot.image->pixmap().isNull());
    EXPECT_EQ(slot.image->property("Tag").toInt(), 0);
}

} // namespace testsupport
