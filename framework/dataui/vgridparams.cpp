/*
 * Implements a parameter grid on top of THtmlGrid. Each cell's HTML text lives in the grid, while
 * the per-cell editor settings (list number and index, spin kind, limits, precision, length) live
 * in GP_Set, keyed by column and row. GP_ calls set up a cell's look and editor kind.
 * GridParamsDelegate asks editorKind which editor to open, fills it from GP_Value or GP_GetC, and
 * writes back through setText or writeNumber. Number cells keep their number in kNumberRole beside
 * the shown text, so an untouched editor does not round it.
 */
#include "framework/dataui/vgridparams.h"
#include "framework/dataui/numberspin.h"

#include "platform/richtext/richtext.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>

#include <algorithm>

namespace {

constexpr int kBoldRole = Qt::UserRole + 20;     // the cell's text is shown bold
constexpr int kNumberRole = Qt::UserRole + 21;   // the kept number of a number cell
// Width in pixels of the list arrow or the spin arrows painted at a cell's right edge.
constexpr int kGlyphWidth = 16;
constexpr char kTouched[] = "gpTouched";         // a spin editor's value was changed by the user
constexpr char kShown[] = "gpShown";             // the value a spin editor opened with

// Wraps the markup as given in bold tags; it does no escaping itself.
QString boldIf(bool bold, const QString& markup)
{
    return bold ? QStringLiteral("<b>") + markup + QStringLiteral("</b>") : markup;
}

} // namespace

// --- Settings ---------------------------------------------------------------------------------------

TGP_Cell& TGP_Set::cell(int c, int r) { return cells_[key(c, r)]; }

// Returns a default cell for an unset position without creating one, unlike cell(), which inserts
// an entry.
TGP_Cell TGP_Set::at(int c, int r) const { return cells_.value(key(c, r)); }

const QStringList* TGP_Set::list(int nr_l) const
{
    // List 0 and any number outside the table give null, so a useCb of 0 means the cell has no
    // list.
    return nr_l >= 1 && nr_l < kLists ? &cbList[size_t(nr_l)] : nullptr;
}

void TGP_Set::reset()
{
    // Empties every list but keeps their slots, and drops every cell setting.
    for (QStringList& l : cbList)
        l.clear();
    cells_.clear();
}

// --- Delegate ---------------------------------------------------------------------------------------

// Asks the grid which editor a cell gets; paints through the grid's cell
// delegate, adding check boxes and the list and spin glyphs.
class GridParamsDelegate : public QStyledItemDelegate {
public:
    // cells_ is the grid's own cell delegate, which still paints the text; the grid is the parent
    // of this delegate.
    GridParamsDelegate(TVGridParams* grid, QStyledItemDelegate* cells)
        : QStyledItemDelegate(grid), grid_(grid), cells_(cells)
    {
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int c = index.column();
        const int r = index.row();
        QStyle* style = grid_->style();
        // For a check cell, the background comes from the item, or else from the row's band
        // colour. The style's check box is drawn in its indicator rect, and the text is painted to
        // the right of it.
        if (index.data(Qt::CheckStateRole).isValid()) {
            QColor back = index.data(Qt::BackgroundRole).value<QColor>();
            if (!back.isValid())
                back = grid_->bandColor(r);
            if (back.isValid())
                p->fillRect(option.rect, back);
            QStyleOptionViewItem check = option;
            initStyleOption(&check, index);
            const QRect box = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &check, grid_);
            check.rect = box;
            // The state is built from the item alone, so the box looks enabled and shows checked
            // or unchecked whatever the option's state.
            check.state = QStyle::State_Enabled
                | (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
            style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, p, grid_);
            QStyleOptionViewItem text = option;
            text.rect.setLeft(box.right() + 1);
            cells_->paint(p, text, index);
            return;
        }
        cells_->paint(p, option, index);
        const bool list = grid_->hasList(c, r);
        const bool spin = grid_->hasSpin(c, r);
        if (!list && !spin)
            return;
        // Drawn enabled whatever the grid's state.
        QStyleOption glyph;
        glyph.palette = option.palette;
        glyph.palette.setCurrentColorGroup(QPalette::Active);
        glyph.state = QStyle::State_Enabled;
        // A kGlyphWidth-wide strip at the cell's right edge, drawn over the text already painted.
        const QRect area(option.rect.right() - kGlyphWidth + 1, option.rect.top(), kGlyphWidth, option.rect.height());
        if (spin) {
            // The up arrow takes the top half and the down arrow the rest, so a 21-pixel row gives
            // 10 and 11 pixels.
            glyph.rect = QRect(area.left(), area.top(), area.width(), area.height() / 2);
            style->drawPrimitive(QStyle::PE_IndicatorSpinUp, &glyph, p, grid_);
            glyph.rect = QRect(area.left(), area.top() + area.height() / 2, area.width(), area.height() - area.height() / 2);
            style->drawPrimitive(QStyle::PE_IndicatorSpinDown, &glyph, p, grid_);
        } else {
            glyph.rect = area;
            style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &glyph, p, grid_);
        }
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return cells_->sizeHint(option, index);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const int c = index.column();
        const int r = index.row();
        const TGP_Cell s = grid_->GP_Set.at(c, r);
        // Each case returns a new editor with parent as its parent.
        switch (grid_->editorKind(c, r)) {
        case TVGridParams::Editor::None:
            return nullptr;
        case TVGridParams::Editor::List: {
            auto* box = new QComboBox(parent);
            // The dereference relies on editorKind choosing List only when hasList found a list.
            box->addItems(*grid_->GP_Set.list(s.useCb));
            return box;
        }
        case TVGridParams::Editor::Integer: {
            // Both spin cases store the printf format on the grid for setModelData; precision 2
            // gives "%.2f".
            grid_->floatFormat_ = QStringLiteral("%.%1f").arg(s.SpinPrec);
            auto* spin = new TWholeSpin(parent);
            spin->setRange(s.SpinMin, s.SpinMax);
            watchTouch(spin, &QSpinBox::valueChanged);
            return spin;
        }
        case TVGridParams::Editor::Decimal: {
            grid_->floatFormat_ = QStringLiteral("%.%1f").arg(s.SpinPrec);
            auto* spin = new TDecimalSpin(parent);
            spin->setDecimals(std::max(0, s.SpinPrec));
            spin->setRange(s.SpinMin, s.SpinMax);
            watchTouch(spin, &QDoubleSpinBox::valueChanged);
            return spin;
        }
        case TVGridParams::Editor::Text: {
            auto* edit = new QLineEdit(parent);
            edit->setFrame(false);
            // A length of zero or less leaves the line edit's own limit.
            if (s.MaxEditLenghts > 0)
                edit->setMaxLength(s.MaxEditLenghts);
            return edit;
        }
        }
        return nullptr;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const int c = index.column();
        const int r = index.row();
        // Signals are blocked so that filling a spin box does not count as a user change in
        // watchTouch.
        const QSignalBlocker quiet(editor);
        if (auto* box = qobject_cast<QComboBox*>(editor))
            box->setCurrentIndex(grid_->GP_GetC(c, r));
        else if (auto* spin = qobject_cast<QSpinBox*>(editor))
            spin->setValue(grid_->GP_Value(c, r).toInt());
        else if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor))
            spin->setValue(grid_->GP_Value(c, r).toDouble());
        if (qobject_cast<QAbstractSpinBox*>(editor)) {
            // Records the value after the range may have clamped it, so watchTouch compares
            // against what was shown. It is read through the value property that both spin types
            // share.
            editor->setProperty(kShown, editor->property("value"));
            editor->setProperty(kTouched, false);
        }
        else if (auto* edit = qobject_cast<QLineEdit*>(editor))
            edit->setText(grid_->GP_Value(c, r).toString());
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        const int c = index.column();
        const int r = index.row();
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            // With no current item, the cell is left unchanged.
            if (box->currentIndex() < 0)
                return;
            // Stores the chosen index beside the text, so GP_GetC returns it.
            grid_->GP_Set.cell(c, r).cbi = box->currentIndex();
            grid_->setText(c, r, box->currentText());
        } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
            spin->interpretText();   // Enter reaches the delegate before the box reads its text
            // An untouched editor leaves the kept number as it was given.
            if (spin->property(kTouched).toBool())
                grid_->writeNumber(c, r, spin->value(), QString::number(spin->value()));
        } else if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor)) {
            spin->interpretText();
            // The decimal text uses the format stored when the editor was created.
            if (spin->property(kTouched).toBool())
                grid_->writeNumber(c, r, spin->value(),
                                   QString::asprintf(grid_->floatFormat_.toLatin1().constData(), spin->value()));
        } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            grid_->setText(c, r, edit->text());
        }
    }

private:
    // A spin editor counts as touched when the user typed into it or its value
    // moved off the one it opened with (which the limits may have clamped);
    // Enter alone re-sends the same value and leaves it untouched.
    template <class Spin, class Signal>
    static void watchTouch(Spin* spin, Signal changed)
    {
        // Runs on every value change. Once the value has moved off kShown the flag stays set, even
        // if the value comes back.
        QObject::connect(spin, changed, spin, [spin] {
            if (spin->property("value") != spin->property(kShown))
                spin->setProperty(kTouched, true);
        });
        // Typing into the spin's line edit marks it touched even before the value changes.
        if (auto* line = spin->template findChild<QLineEdit*>())
            QObject::connect(line, &QLineEdit::textEdited, spin, [spin] { spin->setProperty(kTouched, true); });
    }

    TVGridParams* grid_;
    QStyledItemDelegate* cells_;
};

// --- Grid -------------------------------------------------------------------------------------------

QColor TVGridParams::valueColor() { return richtext::fromBgr(0xCCFFCC); }
QColor TVGridParams::altTextColor() { return richtext::fromBgr(0xBBFFFF); }
QColor TVGridParams::helpRowColor() { return richtext::fromBgr(0xD7FFFF); }
QColor TVGridParams::helpBlockColor() { return richtext::fromBgr(0xB7FFFF); }
QColor TVGridParams::warningColor() { return richtext::fromBgr(0x8484FF); }

TVGridParams::TVGridParams(QWidget* parent) : THtmlGrid(parent)
{
    // The delegate wraps cellDelegate(), so HTML painting stays with THtmlGrid, and this delegate
    // adds the editors and glyphs.
    setItemDelegate(new GridParamsDelegate(this, cellDelegate()));
    // Any key press starts editing, so typing into a value cell opens its editor.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                    | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(20);
    horizontalHeader()->setDefaultSectionSize(150);
    setFixedRowHeight(20);
    setColumnCount(4);
    setRowCount(10);
    // Row 0 is the fixed row, which GP_SetHeight counts at fixedRowHeight.
    setFixedRows(1);
    resize(625, height());
}

QTableWidgetItem* TVGridParams::at(int c, int r)
{
    QTableWidgetItem* it = item(r, c);
    if (!it) {
        // A missing item is made from the prototype, so flags and roles can be set on an empty
        // cell; later calls reuse that item.
        it = itemPrototype()->clone();
        setItem(r, c, it);
    }
    return it;
}

void TVGridParams::setEditable(int c, int r, bool on)
{
    QTableWidgetItem* it = at(c, r);
    it->setFlags(on ? it->flags() | Qt::ItemIsEditable : it->flags() & ~Qt::ItemIsEditable);
}

void TVGridParams::setText(int c, int r, const QString& text)
{
    QTableWidgetItem* it = at(c, r);
    // Clears the kept number first, so GP_Value returns this text until writeNumber sets a number
    // again.
    it->setData(kNumberRole, QVariant());
    it->setData(Qt::EditRole, text);
    // The text is escaped, then made bold when kBoldRole marks a number cell.
    setHtml(r, c, boldIf(it->data(kBoldRole).toBool(), richtext::escape(text)));
}

void TVGridParams::writeNumber(int c, int r, const QVariant& number, const QString& text)
{
    // Order matters: setText clears kNumberRole, so the number is stored after it.
    setText(c, r, text);
    at(c, r)->setData(kNumberRole, number);
}

QVariant TVGridParams::GP_Value(int c, int r) const
{
    const QTableWidgetItem* it = item(r, c);
    // A cell that was never written gives an empty string.
    if (!it)
        return QString();
    const QVariant number = it->data(kNumberRole);
    if (number.isValid())
        return number;
    const QVariant text = it->data(Qt::EditRole);
    // The kept number comes first, then the edit text, and for a cell set only through HTML, the
    // HTML itself.
    return text.isValid() ? text.toString() : html(r, c);
}

void TVGridParams::GP_CName(int c, int r, const QString& nazwa, bool b)
{
    // The name is taken as markup, not escaped, and the cell is made read-only.
    setHtml(r, c, boldIf(b, nazwa));
    setEditable(c, r, false);
}

void TVGridParams::GP_AddSpin(int c, int r, int value, int max, int min)
{
    TGP_Cell& s = GP_Set.cell(c, r);
    s.Spins = 1;
    s.SpinMin = min;
    s.SpinMax = max;
    at(c, r)->setData(kBoldRole, true);
    setEditable(c, r, true);
    writeNumber(c, r, value, QString::number(value));
    setCellColor(r, c, valueColor());
}

void TVGridParams::GP_AddFloat(int c, int r, double value, int max, int min, int prec)
{
    TGP_Cell& s = GP_Set.cell(c, r);
    s.Spins = 2;
    s.SpinMin = min;
    s.SpinMax = max;
    s.SpinPrec = prec;
    at(c, r)->setData(kBoldRole, true);
    setEditable(c, r, true);
    // The shown text uses the precision, with a negative one taken as 0: 1.5 with prec 2 shows
    // "1.50", while the kept number stays 1.5.
    writeNumber(c, r, value, QString::asprintf("%.*f", std::max(0, prec), value));
    setCellColor(r, c, valueColor());
}

void TVGridParams::GP_CBListToCell(int c, int r, int nr_l, int id_l)
{
    TGP_Cell& s = GP_Set.cell(c, r);
    s.useCb = nr_l;
    // cbi keeps id_l as given even when it is out of range; the text is then empty.
    s.cbi = id_l;
    const QStringList* l = GP_Set.list(nr_l);
    setEditable(c, r, true);
    setText(c, r, l && id_l >= 0 && id_l < l->size() ? l->at(id_l) : QString());
    setCellColor(r, c, valueColor());
}

int TVGridParams::GP_GetC(int c, int r) const { return GP_Set.at(c, r).cbi; }

void TVGridParams::GP_AddCheckBox(int c, int r, bool state, const QString& s)
{
    QTableWidgetItem* it = at(c, r);
    // Check cells are not editable, so editorKind opens no editor for them; toggling is left to
    // the base delegate's event handling, which this delegate does not override.
    it->setFlags((it->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
    it->setCheckState(state ? Qt::Checked : Qt::Unchecked);
    // A space separates the caption from the box.
    setText(c, r, QStringLiteral(" ") + s);
}

bool TVGridParams::GP_CheckState(int c, int r) const
{
    const QTableWidgetItem* it = item(r, c);
    return it && it->data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

void TVGridParams::GP_TxtEdit(int c, int r, int styl)
{
    setEditable(c, r, true);
    // Style 0 or 1 picks the colour; any other value keeps the cell's colour.
    if (styl == 0)
        setCellColor(r, c, valueColor());
    else if (styl == 1)
        setCellColor(r, c, altTextColor());
}

void TVGridParams::spanRow(int r, int heightRows)
{
    // Spans the row only when it is not already spanned and the grid has more than one column.
    if (columnSpan(r, 0) != columnCount() && columnCount() > 1)
        setSpan(r, 0, 1, columnCount());
    for (int c = 0; c < columnCount(); ++c)
        setEditable(c, r, false);
    // The height counts default rows: 2 gives 40 pixels at the default of 20, and 0 or less keeps
    // the current height.
    if (heightRows > 0)
        setRowHeight(r, heightRows * verticalHeader()->defaultSectionSize());
}

void TVGridParams::GP_BlokName(int r, const QString& nazwa, int mh)
{
    spanRow(r, mh);
    // nazwa is inserted as markup, unescaped.
    setHtml(r, 0, QStringLiteral("<font color=clWhite><b>") + nazwa + QStringLiteral("</b></font>"));
    setCellColor(r, 0, Qt::black);
}

void TVGridParams::GP_BlokHelp(int r, int mh)
{
    spanRow(r, mh);
    setCellColor(r, 0, helpBlockColor());
}

void TVGridParams::GP_BlokWarning(int r, int mh)
{
    spanRow(r, mh);
    setCellColor(r, 0, warningColor());
}

void TVGridParams::GP_Rozdzielacz(int r)
{
    spanRow(r, 0);
    // The separator row is a 4-pixel strip.
    setRowHeight(r, 4);
}

void TVGridParams::GP_SetHelpRow(int r, int rheight)
{
    spanRow(r, 0);
    setCellColor(r, 0, helpRowColor());
    // rowhelp and rowhelpheight are what GP_ChangeHelpRow switches between.
    rowhelp = r;
    rowhelpheight = rheight;
    // There is one help button at a time; an earlier one is taken off before this one is made.
    removeHelpButton();
    // The button sits at the top left of the spanned cell; the help text shows around it.
    auto* holder = new QWidget;
    helpButton_ = new QPushButton(QStringLiteral("Pomoc"), holder);
    helpButton_->setGeometry(0, 0, 60, 18);
    connect(helpButton_, &QPushButton::clicked, this, &TVGridParams::GP_ChangeHelpRow);
    // The holder widget goes into the cell, so the button keeps its 60 by 18 size instead of
    // filling the cell.
    setIndexWidget(model()->index(r, 0), holder);
}

void TVGridParams::removeHelpButton()
{
    if (!helpButton_)
        return;
    QWidget* holder = helpButton_->parentWidget();
    // The pointer is cleared first, so a later call returns early.
    helpButton_ = nullptr;
    holder->hide();
    for (int r = 0; r < rowCount(); ++r) {
        const QModelIndex index = model()->index(r, 0);
        // Finds the row that holds the holder and hands its removal to the view; only a holder
        // that is not found is deleted here.
        if (indexWidget(index) == holder) {
            setIndexWidget(index, nullptr);
            return;
        }
    }
    delete holder;
}

void TVGridParams::GP_ChangeHelpRow()
{
    // While fhelp is false the row grows to rowhelpheight; while it is true the row shrinks back
    // to one default row. The grid height is then recomputed.
    setRowHeight(rowhelp, fhelp ? verticalHeader()->defaultSectionSize() : rowhelpheight);
    fhelp = !fhelp;
    GP_SetHeight();
}

void TVGridParams::GP_SetHeight()
{
    int sum = 0;
    for (int r = 0; r < rowCount(); ++r)
        sum += r < fixedRows() ? fixedRowHeight() : rowHeight(r);
    resize(width(), sum + 4);
}

void TVGridParams::GP_ClearGrid()
{
    // The help state is reset, so the next help row starts collapsed; the column and row counts
    // stay.
    rowhelp = 0;
    fhelp = false;
    GP_Set.reset();
    removeHelpButton();
    clearSpans();
    for (int r = 0; r < rowCount(); ++r)
        setRowHeight(r, verticalHeader()->defaultSectionSize());
    clearContents();
}

bool TVGridParams::hasList(int c, int r) const { return GP_Set.list(GP_Set.at(c, r).useCb) != nullptr; }

bool TVGridParams::hasSpin(int c, int r) const { return GP_Set.at(c, r).Spins != 0; }

TVGridParams::Editor TVGridParams::editorKind(int c, int r) const
{
    // No editor is opened outside the grid.
    if (c < 0 || r < 0 || c >= columnCount() || r >= rowCount())
        return Editor::None;
    const QTableWidgetItem* it = item(r, c);
    // Read-only and check cells get no editor, while a position without an item is treated as
    // editable text.
    if (it && (!(it->flags() & Qt::ItemIsEditable) || it->data(Qt::CheckStateRole).isValid()))
        return Editor::None;
    const TGP_Cell s = GP_Set.at(c, r);
    Editor kind = Editor::Text;
    if (hasList(c, r))
        kind = Editor::List;
    // A spin kind overrides a list on the same cell.
    if (s.Spins == 1)
        kind = Editor::Integer;
    else if (s.Spins == 2)
        kind = Editor::Decimal;
    return kind;
}
