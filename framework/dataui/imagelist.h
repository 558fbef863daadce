#pragma once
// TImageList: pictures that controls show by index (button glyphs). A change
// is announced by `changed`; a control holds the list by QPointer, so a list
// freed before the control leaves it with none. Grids, rich-text cells and
// the status bar take the plain richtext::IconList that icons() gives.
#include "platform/richtext/richtext.h"

#include <QObject>
#include <QPixmap>

class TImageList : public QObject {
    Q_OBJECT
public:
    explicit TImageList(QObject* parent = nullptr);
    explicit TImageList(richtext::IconList icons, QObject* parent = nullptr);

    const richtext::IconList& icons() const { return icons_; }
    int count() const { return int(icons_.size()); }
    // A null picture outside the list.
    QPixmap image(int index) const;

    void setIcons(const richtext::IconList& icons);
    void add(const QPixmap& image);
    // Nothing happens for an index outside the list.
    void replace(int index, const QPixmap& image);
    void clear();

signals:
    void changed();

private:
    richtext::IconList icons_;
};
