/*
 * Checks that the status bar's HTML panels and its simple panel size and paint exactly like a
 * plain rich-text QLabel holding the same text. For each panel a reference label is built beside
 * it with the panel's style sheet, size limits, text and geometry. The two are compared by size
 * hints and by rendered pixels. Every markup is tried twice, the second time with a style sheet
 * set on the top widget after showing, so restyling is covered too.
 */
#include "framework/dataui/officestatusbar.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

// Fills with magenta before rendering, so pixels a widget leaves unpainted come out the same in
// both images and any difference lies in what was drawn.
QImage shot(QWidget* w)
{
    QImage img(w->size(), QImage::Format_RGB32);
    img.fill(Qt::magenta);
    w->render(&img);
    return img;
}

// A rich-text QLabel beside the panel, with the panel's text, size and place.
QLabel* reference(TOfficeStatusBar& bar, const QLabel* panel)
{
    // Parented to the bar, so a style sheet set on the top widget reaches it just as it reaches
    // the panel.
    auto* l = new QLabel(&bar);
    l->setTextFormat(Qt::RichText);
    l->setStyleSheet(panel->styleSheet());
    l->setMinimumSize(panel->minimumSize());
    l->setMaximumSize(panel->maximumSize());
    l->setText(panel->text());
    l->setGeometry(panel->geometry());
    l->show();
    return l;
}

} // namespace

// HTML panels and the simple panel are sized and drawn exactly as rich-text
// labels of their text: bold runs, spaces, fonts, colours, pictures, a fixed
// width, a dark panel, before and after a style sheet comes.
TEST(OfficeStatusBar, HtmlPanelsMatchRichTextLabels)
{
    // Registered below as image 0, which the markup's idx:0 picture refers to.
    QPixmap red(16, 16);
    red.fill(Qt::red);
    const QStringList markups{
        QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp; Zalogowany <b> Kowalski Jan</b>&nbsp;&nbsp;&nbsp;&nbsp;"),
        QStringLiteral("PID:<b>2.6 c:11</b>"),
        QStringLiteral("wersja<b>Wersja sieciowa</b>      Oczekuje na połączenie z bazami danych !!!"),
        QStringLiteral("<font color=\"clRed\" size=\"12\">Żółć</font> i <i>gęślą</i> <img src=\"idx:0\"> jaźń"),
        QStringLiteral("Firma &amp; Syn"),
    };
    for (const bool sheetLater : {false, true}) {
        for (const QString& markup : markups) {
            SCOPED_TRACE(markup.toStdString() + (sheetLater ? " (style sheet later)" : ""));
            QWidget top;
            top.resize(1200, 60);
            auto* bar = new TOfficeStatusBar(&top);
            bar->setGeometry(0, 0, 1200, 40);
            bar->setImages({red});
            // The three panels differ only in the second and third arguments, as their names say:
            // width 0 against 350, and true for the dark one.
            const int sized = bar->addPanel(psHTML, false, 0);
            const int fixed = bar->addPanel(psHTML, false, 350);
            const int dark = bar->addPanel(psHTML, true, 0);
            for (int i : {sized, fixed, dark})
                bar->setPanelText(i, markup);
            bar->setSimpleText(markup);
            top.show();
            QApplication::processEvents();
            if (sheetLater) {
                top.setStyleSheet(QStringLiteral("QWidget { color: #204080; }"));
                QApplication::processEvents();
            }
            for (int i : {sized, fixed, dark}) {
                const QLabel* panel = bar->statusPanel(i);
                const QLabel* ref = reference(*bar, panel);
                QApplication::processEvents();
                EXPECT_EQ(panel->sizeHint(), ref->sizeHint()) << "panel " << i;
                EXPECT_EQ(panel->minimumSizeHint(), ref->minimumSizeHint()) << "panel " << i;
                EXPECT_EQ(shot(const_cast<QLabel*>(panel)), shot(const_cast<QLabel*>(ref))) << "panel " << i;
            }
            // The simple panel's reference is built only after the switch and event processing, so
            // it copies the geometry the simple panel has once it is shown.
            bar->setSimplePanel(true);
            QApplication::processEvents();
            QLabel* simple = bar->simplePanel();
            const QLabel* ref = reference(*bar, simple);
            QApplication::processEvents();
            EXPECT_EQ(simple->sizeHint(), ref->sizeHint());
            EXPECT_EQ(shot(simple), shot(const_cast<QLabel*>(ref)));
        }
    }
}

// A panel's text set again is drawn anew; emptied, it draws nothing.
TEST(OfficeStatusBar, HtmlPanelFollowsItsText)
{
    QWidget top;
    top.resize(600, 40);
    auto* bar = new TOfficeStatusBar(&top);
    bar->setGeometry(0, 0, 600, 40);
    const int p = bar->addPanel(psHTML, false, 300);
    bar->setPanelText(p, QStringLiteral("<b>pierwszy</b>"));
    top.show();
    QApplication::processEvents();
    QLabel* panel = bar->statusPanel(p);
    // Kept to prove the new text repaints: the later shot must differ from it and match a fresh
    // reference.
    const QImage first = shot(panel);
    bar->setPanelText(p, QStringLiteral("<b>drugi</b> tekst"));
    QApplication::processEvents();
    const QLabel* ref = reference(*bar, panel);
    QApplication::processEvents();
    EXPECT_NE(shot(panel), first);
    EXPECT_EQ(shot(panel), shot(const_cast<QLabel*>(ref)));
    bar->setPanelText(p, QString());
    QApplication::processEvents();
    QLabel blank(&top);
    blank.setGeometry(panel->geometry());
    EXPECT_EQ(shot(panel), shot(&blank));
}
