// The splash and about window and the hyperlink label.
#include "app/shell/unittd.h"
#include "app/shell/utd_info.h"
#include "app/shell/vlabelwebs.h"
#include "framework/dataui/xibutton.h"
#include "support/program_sandbox.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A program folder whose deployment settings hold only the about texts.
class Splash : public ::testing::Test {
protected:
    // The sandbox is built without deployment settings, so the file written here beside the
    // program is the only source of the about texts; the window must pick up its www and notice
    // keys, as the first test checks on the link and on Label8.
    void SetUp() override
    {
        ASSERT_TRUE(box.ok());
        QFile f(box.beside("tandrel_deploy.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[about]\nwww=https://www.example.com/tandrel\nnotice=Tekst informacji\n");
    }

    // No deployment settings and no databases are prepared, so nothing but the ini written in
    // SetUp can supply the texts.
    testsupport::ProgramSandbox box{{.deploySettings = false, .databases = false}};
};

// The gradient sits two pixels in from each edge of the black window, which leaves a two-pixel
// black frame: 628 − 2·2 = 624 wide and 232 − 2·2 = 228 high.
TEST_F(Splash, LooksAsAFramedBorderlessWindowWithTheDeploymentTexts)
{
    Ttd_INFO w;
    EXPECT_EQ(w.size(), QSize(628, 232));
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w.AbGradient1->geometry(), QRect(2, 2, 624, 228));
    EXPECT_EQ(w.palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(w.Label4->text(), QStringLiteral("Łączenie z bazą danych i odczyt wersji"));
    EXPECT_EQ(w.Label6->text(), QStringLiteral("program \"Tandrel\""));
    EXPECT_EQ(w.Label8->text(), QStringLiteral("Tekst informacji"));
    EXPECT_EQ(w.XiButton1->text(), QStringLiteral("Zamknij"));
    // The timer is built stopped with a 500 ms interval; only the caller starts it, as the second
    // test does.
    EXPECT_FALSE(w.Timer1->isActive());
    EXPECT_EQ(w.Timer1->interval(), 500);

    const TVLabelWeb& link = *w.VLabelWeb1;
    // The link's target and its shown text both come from the www key of the ini.
    EXPECT_EQ(link.wlink(), QStringLiteral("https://www.example.com/tandrel"));
    EXPECT_EQ(link.text(), link.wlink());
    EXPECT_TRUE(link.font().underline());
    EXPECT_EQ(link.font().pointSize(), 10);
    EXPECT_EQ(link.palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);
}

// Splash use (ViewInfo(true)) hides the close button and shows the connection text; once started,
// the timer hides the window on its fourth tick, about 4 × 500 ms = 2 s, well inside the 10 s
// wait.
TEST_F(Splash, ClosesItselfOnTheFourthTickOnceThenServesAsTheAboutWindow)
{
    Ttd_INFO info;
    TFormTD main;
    main.setInfoWindow(&info);
    main.ViewInfo(true);
    EXPECT_TRUE(info.isVisible());
    EXPECT_TRUE(info.XiButton1->isHidden());
    EXPECT_EQ(info.Label1->text(), QStringLiteral("łączenie z bazą danych"));
    info.Timer1->start();
    // QTRY_VERIFY_WITH_TIMEOUT keeps processing events while it polls, which is what lets the
    // timer ticks run here.
    QTRY_VERIFY_WITH_TIMEOUT(!info.isVisible(), 10000);
    // ltimer counts the ticks, and the timer must be stopped after closing so later about use is
    // not closed by a stray tick.
    EXPECT_EQ(info.ltimer, 4);
    EXPECT_FALSE(info.Timer1->isActive());

    // About use: the close button, and no closing by itself. (The connection
    // text is emptied by the start-up's database link: see the main window's tests.)
    main.ViewInfo(false);
    EXPECT_TRUE(info.isVisible());
    EXPECT_FALSE(info.XiButton1->isHidden());
    EXPECT_TRUE(info.Label2->text().startsWith(QStringLiteral("Wersja ")));
    EXPECT_FALSE(info.Timer1->isActive());
    info.XiButton1->click();
    EXPECT_FALSE(info.isVisible());
}

// singleShot(0) fires inside exec's event loop after the modal dialog is shown, so the lambda sees
// the splash's state while the modal is open, then accept ends exec.
TEST_F(Splash, GivesWayToModalWindowsWhileAsked)
{
    Ttd_INFO info;
    info.show();
    info.setGiveWayToModals(true);
    QDialog modal;
    bool hiddenWhenShown = false;
    QTimer::singleShot(0, &modal, [&] {
        hiddenWhenShown = !info.isVisible();
        modal.accept();
    });
    modal.exec();
    EXPECT_TRUE(hiddenWhenShown);

    // With giving way switched off, a second modal leaves the window shown.
    info.show();
    info.setGiveWayToModals(false);
    QDialog second;
    QTimer::singleShot(0, &second, [&] { second.accept(); });
    second.exec();
    EXPECT_TRUE(info.isVisible());
}

} // namespace
