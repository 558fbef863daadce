/*
 * Shows a Tcheck_list_set as a modal check list: an optional rich-text panel, then one row per
 * item with a check box and a rich-text label, then height, OK and cancel buttons. The rows are
 * built on first show from the set's names and ch arrays. OK copies each box back into ch and sets
 * accept; cancel leaves ch untouched. The set is held by reference, so it must outlive the dialog.
 */
#include "framework/dataui/checklistform.h"

#include "framework/dataui/xibutton.h"
#include "platform/richtext/richtext.h"

#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {

TXiButton* button(const QString& text, QWidget* parent)
{
    auto* b = new TXiButton(parent);
    b->setText(text);
    return b;
}

} // namespace

int Tcheck_list_set::itemCount() const
{
    // count is the last index, so there are count + 1 items: the default -1 gives 0 items, and a
    // count of 600 is clamped to 501, the arrays' size, so indexing names and ch stays in bounds.
    return std::clamp(count + 1, 0, MaxItems);
}

TLN_D_CheckListForm::TLN_D_CheckListForm(Tcheck_list_set& set, QWidget* parent)
    : QDialog(parent), set_(set)
{
    setObjectName(QStringLiteral("TLN_D_CheckListForm"));
    setWindowTitle(set.windowname);

    top_ = new QFrame(this);
    auto* label = new QLabel(top_);
    label->setObjectName(QStringLiteral("HTMLabel1"));
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setText(richtext::toQt(set.htmltxt));
    auto* topLay = new QVBoxLayout(top_);
    topLay->addWidget(label);
    // When htmltxt is empty the panel is hidden, so no blank band is left above the list.
    top_->setVisible(!set.htmltxt.isEmpty());

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("CheckList"));

    auto* ok = button(QStringLiteral("OK"), this);
    auto* cancel = button(QStringLiteral("Anuluj"), this);
    auto* height = button(QStringLiteral("↕"), this);
    height->setObjectName(QStringLiteral("HeightButton"));
    height->setToolTip(QStringLiteral("Pełna wysokość"));
    height->setFixedWidth(30);
    connect(ok, &QAbstractButton::clicked, this, &TLN_D_CheckListForm::okClicked);
    connect(cancel, &QAbstractButton::clicked, this, [this] {
        Tag = 0;
        set_.accept = false;
        reject();
    });
    connect(height, &QAbstractButton::clicked, this, &TLN_D_CheckListForm::fullHeight);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(height);
    bottom->addStretch();
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(top_);
    lay->addWidget(list_, 1);
    lay->addLayout(bottom);
    // accept starts false, so a dialog closed by any way other than OK reports no acceptance.
    set_.accept = false;
}

void TLN_D_CheckListForm::showEvent(QShowEvent* ev)
{
    QDialog::showEvent(ev);
    // The rows are built only once; a second show would otherwise append a copy of every row, and
    // boxes_ would no longer line up with ch.
    if (!filled_)
        fillItems();
}

void TLN_D_CheckListForm::fillItems()
{
    filled_ = true;
    for (int i = 0; i < set_.itemCount(); ++i) {
        // An HTML item: the check box carries the state, the label the text.
        auto* row = new QWidget(list_);
        auto* box = new QCheckBox(row);
        box->setChecked(set_.ch[size_t(i)]);
        auto* text = new QLabel(richtext::toQt(set_.names[size_t(i)]), row);
        text->setTextFormat(Qt::RichText);
        text->setBuddy(box);
        auto* rowLay = new QHBoxLayout(row);
        rowLay->setContentsMargins(4, 1, 4, 1);
        rowLay->addWidget(box);
        rowLay->addWidget(text, 1);
        auto* item = new QListWidgetItem(list_);
        // The list item takes the row widget's size hint, so each row is tall enough for its
        // label.
        item->setSizeHint(row->sizeHint());
        list_->setItemWidget(item, row);
        boxes_ << box;
    }
}

void TLN_D_CheckListForm::okClicked()
{
    for (int i = 0; i < boxes_.size(); ++i)
        set_.ch[size_t(i)] = boxes_.at(i)->isChecked();
    Tag = 10;
    set_.accept = true;
    accept();
}

void TLN_D_CheckListForm::fullHeight()
{
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect avail = screen->availableGeometry();
    // Keeps x and width, and moves the top edge one pixel below the top of the screen's available
    // area; the height is the available height less 10 pixels.
    move(x(), avail.top() + 1);
    resize(width(), avail.height() - 10);
}
