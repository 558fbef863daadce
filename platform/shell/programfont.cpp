#include "platform/shell/programfont.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>

namespace shell {

namespace {

const QString kFamily = QStringLiteral("DejaVu Sans");
constexpr int kPointSize = 9;
// Where fonts-dejavu-core installs the font, for a font configuration that
// does not list it.
const QString kFile = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

// The widget classes a platform theme can give a font other than the
// application's (Qt's per-class font table).
const char* const kThemedClasses[] = {
    "QMenu",        "QMenuBar",      "QMessageBox",   "QLabel",          "QTipLabel",       "QStatusBar",
    "QHeaderView",  "QAbstractButton", "QPushButton", "QToolButton",     "QComboMenuItem",  "QDockWidgetTitle",
    "QTabBar",      "QGroupBox",     "QCheckBox",     "QRadioButton",    "QAbstractItemView", "QListView",
    "QTreeView",    "QTableView",    "QLineEdit",     "QTextEdit",       "QPlainTextEdit",  "QAbstractSpinBox",
    "QComboBox",    "QMdiSubWindowTitleBar", "QWorkspaceTitleBar",
};

} // namespace

QFont programFont()
{
    QFont f(kFamily, kPointSize);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

bool applyProgramFont()
{
    bool found = QFontDatabase::hasFamily(kFamily);
    if (!found)
        found = QFontDatabase::addApplicationFont(kFile) >= 0;
    const QFont f = programFont();
    QApplication::setFont(f);
    for (const char* cls : kThemedClasses)
        if (QApplication::font(cls) != f)
            QApplication::setFont(f, cls);
    return found && QFontInfo(f).family() == kFamily;
}

} // namespace shell
