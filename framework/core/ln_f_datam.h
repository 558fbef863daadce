#pragma once
// The framework's data-module form, the home of resources shared by the
// framework's services. Created once by the configuration start; never shown.
//
// - Tab backgrounds image_Tab1_1 / Image_tab1_2 (style 1, normal / active
//   tab) and image_Tab2_1 / Image_tab2_2 (style 2): vertical gradients, kept
//   as pictures and as the style-sheet brush that paints the same gradient.
// - Side-panel button glyphs Image_b_close and Image_b_open.
// - The alert window AdvAlertWindow2 with its pictures ImageList2, made
//   when first asked for.
// - The memo styler rules AdvPascalMemoStyler1.
// - The memo menu AdvPopupMenu_For_Memo: each item carries its command
//   number (1-4, 8-14) as data and acts on the memo that opened the menu.
#include "platform/richtext/richtext.h"

#include "framework/dataui/memostyler.h"

#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>

class QMenu;
class TAlertWindow;

// A vertical gradient from top to bottom ($00BBGGRR).
struct TGradientPicture {
    quint32 top = 0;
    quint32 bottom = 0;
    QPixmap pixmap;
    // "qlineargradient(...)" for a style sheet.
    QString brush() const;
};

class TLN_F_DataM : public QWidget {
    Q_OBJECT
public:
    explicit TLN_F_DataM(QWidget* parent = nullptr);

    TGradientPicture image_Tab1_1;
    TGradientPicture Image_tab1_2;
    TGradientPicture image_Tab2_1;
    TGradientPicture Image_tab2_2;
    QPixmap Image_b_close;
    QPixmap Image_b_open;

    TAlertWindow* alertWindow();

    const TMemoStyleRules AdvPascalMemoStyler1;

    QMenu* AdvPopupMenu_For_Memo = nullptr;
    // Opens the memo menu for memo at a global position.
    void PopupMemoMenu(QPlainTextEdit* memo, const QPoint& globalPos);
    QPlainTextEdit* memoMenuTarget() const { return memoTarget_; }
    // What item tag does to memo.
    void MemoCommand(QPlainTextEdit* memo, int tag);

private:
    void buildMemoMenu();

    richtext::IconList ImageList2;
    TAlertWindow* AdvAlertWindow2 = nullptr;

    QPointer<QPlainTextEdit> memoTarget_;
};

// Set by TLNConfig::Start; lives until the process ends.
extern TLN_F_DataM* LN_F_DataM;
