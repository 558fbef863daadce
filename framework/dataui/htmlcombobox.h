#pragma once
// THTMLComboBox: a combo box whose entries are mini-HTML (platform/richtext),
// in the open list and in the closed box alike. "idx:n" pictures come from the
// box's own icon list.
//
// OnChange runs when the user chooses an entry (not when code sets the index);
// OnClick runs before the list drops down. Both are called through a copy, so a
// handler may replace them while it runs.
//
// The selected entry is drawn with the selection colours, a gradient from
// SelectionColor to SelectionColorTo with SelectionTextColor, in the open
// list and in the closed box; colours are $00BBGGRR values.
#include "platform/richtext/richtext.h"

#include <QComboBox>
#include <QStringList>
#include <functional>

class THTMLComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit THTMLComboBox(QWidget* parent = nullptr);

    using Handler = std::function<void(THTMLComboBox* sender)>;
    Handler OnChange;
    Handler OnClick;

    // Replaces the entries; the index stays where it names an entry, else -1.
    void setItems(const QStringList& markup);
    QStringList items() const { return items_; }
    QString itemMarkup(int index) const { return items_.value(index); }
    int ItemIndex() const { return currentIndex(); }
    void setItemIndex(int index) { setCurrentIndex(index); }

    const richtext::IconList& icons() const { return icons_; }
    void setIcons(const richtext::IconList& icons);

    quint32 SelectionColor = 0x00FFFF;
    quint32 SelectionColorTo = 0x0080FF;
    quint32 SelectionTextColor = 0x000000;
    void setSelectionColors(quint32 from, quint32 to, quint32 text);

    // Height of the open list, pixels.
    int DropDownHeight() const { return dropDownHeight_; }
    void setDropDownHeight(int h) { dropDownHeight_ = h; }
    // Height of the edit field; the box adds its frame.
    int EditHeight() const { return editHeight_; }
    void setEditHeight(int h);
    bool Flat() const { return flat_; }
    void setFlat(bool on);

    void showPopup() override;

    // An entry as Qt rich text, with the box's icons.
    QString richText(int index) const;
    // The width at which the closed box shows entry index whole.
    int widthShowing(int index) const;
    // Widens the box (never narrows it) to show its widest entry whole.
    void fitEntries();

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    class Delegate;
    QStringList items_;
    richtext::IconList icons_;
    int dropDownHeight_ = 0;
    int editHeight_ = 0;
    bool flat_ = false;
};
