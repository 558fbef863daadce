/*
 * Builds a frameless, always-on-top window whose gradient panel carries an icon, title, status
 * labels, a web label, a deploy-configured notice and a hidden close button, then centres it on
 * the primary screen. Once Timer1 runs, Timer1Timer counts its ticks and closes the window on the
 * fourth one. Before closing, it switches off setGiveWayToModals, which otherwise hides this
 * window whenever another modal window is shown. Label1 and Label2 are left empty by the
 * constructor.
 */
#include "app/shell/utd_info.h"

#include "app/shell/vlabelwebs.h"
#include "framework/core/lnconfig.h"
#include "framework/core/stylepixmap.h"
#include "framework/dataui/xibutton.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace {

// Paints a vertical gradient over the whole widget, white at the top and the second colour at the
// bottom, rebuilt from the current height on every paint.
class GradientPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(255, 255, 255));
        g.setColorAt(1, QColor(214, 228, 245));
        p.fillRect(rect(), g);
    }
};

// Creates a child label at a fixed position with the given point size and weight. Plain-text
// format makes any markup in its text show literally.
QLabel* label(QWidget* parent, int x, int y, int w, int h, int pointSize, bool bold = false)
{
    auto* l = new QLabel(parent);
    l->setGeometry(x, y, w, h);
    QFont f = l->font();
    f.setPointSize(pointSize);
    f.setBold(bold);
    l->setFont(f);
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

// Qt::Window makes this a top-level window even when a parent is given.
Ttd_INFO::Ttd_INFO(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("td_INFO"));
    // FormCreate reads this size to place the panel: 628x232 gives a 624x228 panel at (2,2).
    resize(628, 232);
    setAutoFillBackground(true);

    AbGradient1 = new GradientPanel(this);
    AbGradient1->setObjectName(QStringLiteral("AbGradient1"));

    Image1 = new QLabel(AbGradient1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(16, 16, 96, 96);
    Image1->setPixmap(stylepixmap::standard(QStyle::SP_ComputerIcon, 96));

    Label6 = label(AbGradient1, 128, 14, 480, 40, 20, true);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setText(QStringLiteral("program \"Tandrel\""));
    Label2 = label(AbGradient1, 128, 58, 480, 22, 11);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label4 = label(AbGradient1, 128, 82, 480, 22, 10);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setText(QStringLiteral("Łączenie z bazą danych i odczyt wersji"));
    Label1 = label(AbGradient1, 128, 106, 480, 22, 10, true);
    Label1->setObjectName(QStringLiteral("Label1"));

    VLabelWeb1 = new TVLabelWeb(AbGradient1);
    VLabelWeb1->setObjectName(QStringLiteral("VLabelWeb1"));
    VLabelWeb1->setGeometry(128, 136, 360, 22);
    Label8 = label(AbGradient1, 16, 170, 470, 44, 8);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setWordWrap(true);
    Label8->setText(TLNConfig::DeploySetting(QStringLiteral("about"), QStringLiteral("notice")));

    XiButton1 = new TXiButton(AbGradient1);
    XiButton1->setObjectName(QStringLiteral("XiButton1"));
    XiButton1->setText(QStringLiteral("Zamknij"));
    XiButton1->setGeometry(510, 184, 100, 30);
    // Starts hidden, and nothing in this class shows it.
    XiButton1->hide();
    connect(XiButton1, &QAbstractButton::clicked, this, &Ttd_INFO::XiButton1Click);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // With the check in Timer1Timer, ticks 1 to 3 do nothing and tick 4 closes the window, about 2
    // s after start. The constructor does not start the timer.
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &Ttd_INFO::Timer1Timer);

    FormCreate();
    // Centring runs after FormCreate and uses this widget's own rect, so the whole 628x232 window
    // is centred on the available area.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void Ttd_INFO::FormCreate()
{
    // A black 2-pixel frame: the form is black, the gradient covers all but the edge.
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    AbGradient1->setGeometry(2, 2, width() - 4, height() - 4);
}

void Ttd_INFO::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Keeps the 2-pixel black edge when the window size changes.
    AbGradient1->setGeometry(2, 2, width() - 4, height() - 4);
}

void Ttd_INFO::changeEvent(QEvent* e)
{
    // Sets first whenever the window becomes active; nothing here clears it again.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        first = true;
    QWidget::changeEvent(e);
}

void Ttd_INFO::Timer1Timer()
{
    ++ltimer;
    // ltimer is never reset here, so a restarted timer closes the window on its next tick.
    if (ltimer > 3) {
        Timer1->stop();
        // Removes the application-wide filter before closing, so it does not outlive the window's
        // visible life.
        setGiveWayToModals(false);
        close();
    }
}

void Ttd_INFO::XiButton1Click()
{
    close();
}

void Ttd_INFO::setGiveWayToModals(bool on)
{
    // Skipping repeated values keeps install and remove paired, so the filter is never installed
    // twice.
    if (on == giveWay_)
        return;
    giveWay_ = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool Ttd_INFO::eventFilter(QObject* obj, QEvent* ev)
{
    // Only the Show of another widget that is a modal top-level window counts, and only while this
    // window is visible. Returning false lets every event continue to its target.
    if (ev->type() == QEvent::Show && obj != this && obj->isWidgetType()) {
        auto* w = static_cast<QWidget*>(obj);
        if (w->isWindow() && w->isModal() && isVisible())
            hide();
    }
    return false;
}
