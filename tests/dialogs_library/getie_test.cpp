// Web-address picker export: the clipboard's web address is the one row;
// without one, both buttons give four empty texts.
#include "lrv_api/dll_slots.h"
#include "lrv_api/lrv_exports.h"
#include "support/modal_answer.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <cstring>

using namespace testsupport;

TEST(GetIE, clipboardAddressIsTheOneChoice)
{
    // Per case: clipboard text, button, expected grid rows, the address line shown, and the
    // returned s0. Only a single http(s) address gives a row. The first case shows outer spaces
    // dropped and the whole address lower-cased, path included. Plain text, ftp, two lines or an
    // empty clipboard give no row and an empty line.
    struct Case {
        const char* clipboard;
        const char* button;
        int rows;
        const char* shown;    // the address line when the picker opens
        const char* address;  // s0 of the result
    } cases[] = {
        {"  https://Example.COM/Katalog?id=7 ", "OK", 1, "https://example.com/katalog?id=7", "https://example.com/katalog?id=7"},
        {"https://example.com/", "Anuluj", 1, "https://example.com/", ""},
        {"nie adres", "OK", 0, "", ""},
        {"ftp://example.com/plik", "OK", 0, "", ""},
        {"https://a.pl/\nhttps://b.pl/", "OK", 0, "", ""},
        {"", "Anuluj", 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clipboard);
        QApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
        int rows = -1;
        QString header0, header1, shown;
        answerNextModal([&](QWidget* w) {
            auto* grid = w->findChild<QTableWidget*>(QStringLiteral("sg1"));
            rows = grid->rowCount();
            header0 = grid->horizontalHeaderItem(0)->text();
            header1 = grid->horizontalHeaderItem(1)->text();
            shown = w->findChild<QLineEdit*>(QStringLiteral("Edit1"))->text();
            clickButton(QString::fromUtf8(c.button))(w);
        });
        TDLL_PickResult r;
        // The result is filled with 0x5A first, so a field the export leaves unset cannot read as
        // empty or zero.
        std::memset(&r, 0x5A, sizeof r);
        QDLLDGETIE(&r, "Adres strony");
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(header0, QStringLiteral("Adres URL"));
        EXPECT_EQ(header1, QStringLiteral("Nazwa strony"));
        // id stays 0 in every case, including OK with a row present.
        EXPECT_EQ(DLLValue(r.id), 0);
        EXPECT_STREQ(r.s0, c.address);
        EXPECT_STREQ(r.s1, "");
        EXPECT_STREQ(r.s2, "");
        EXPECT_STREQ(r.s3, "");
        EXPECT_EQ(shown, QString::fromUtf8(c.shown));
    }
    // This test has no fixture, so unused answers are dropped here to keep them from reaching a
    // later test.
    clearModalAnswers();
}
