#pragma once
// TOfficeStatusBar: a status bar of numbered panels, each showing mini-HTML,
// plain text or one picture of the bar's icon list, or, in simple-panel mode,
// one panel of mini-HTML across the whole bar. The panels stay while the
// simple panel is shown. Every text panel keeps its text as given in the
// property "markup".
#include "platform/richtext/richtext.h"

#include <QList>
#include <QStatusBar>

class QLabel;

enum TStatusPanelStyle { psText, psHTML, psImage };

class TOfficeStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit TOfficeStatusBar(QWidget* parent = nullptr);
    ~TOfficeStatusBar() override;

    // The pictures of "idx:n" sources and of image panels, for this bar only.
    void setImages(const richtext::IconList& icons);
    const richtext::IconList& images() const { return icons_; }

    void clearPanels();
    // A new last panel: fixed width when width > 0, else sized to its
    // content; dark or light. Returns its index.
    int addPanel(TStatusPanelStyle style, bool dark, int width);
    int statusPanelCount() const { return int(panels_.size()); }
    QLabel* statusPanel(int index) const;
    TStatusPanelStyle panelStyle(int index) const;
    // Mini-HTML for HTML panels, shown as it stands in text panels; nothing
    // for image panels or an index that does not exist.
    void setPanelText(int index, const QString& text);
    QString panelText(int index) const;
    // Picture n of the icon list in an image panel; -1 shows none.
    void setPanelImage(int index, int imageIndex);
    int panelImage(int index) const;

    void setSimplePanel(bool on);
    bool simplePanelMode() const { return simpleMode_; }
    void setSimpleText(const QString& markup);
    QString simpleText() const;
    QLabel* simplePanel() const { return simple_; }

private:
    struct Panel {
        QLabel* label;
        TStatusPanelStyle style;
        int image = -1;
    };
    void render(const Panel& p);

    richtext::IconList icons_;
    QLabel* simple_;
    bool simpleMode_ = false;
    QList<Panel> panels_;
};
