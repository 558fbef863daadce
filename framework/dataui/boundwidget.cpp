/*
 * Binds editor widgets to data-set columns through TBoundWidget. The base read() fetches a column
 * with columnValue, which turns date and date-time day counts into QDateTime, and hands it to the
 * subclass's setValue. value() returns the widget's content as a QVariant for writing back.
 * TMultiEditBinding follows the multi-edit's current mode: a joined kind keeps an id in Tag, a
 * list-id kind stores a list index, and a NULL numeric value is remembered. The memo and combo
 * bindings map directly to plain text and the current index.
 */
#include "framework/dataui/boundwidget.h"

#include "framework/dataui/multiedit.h"
#include "framework/dataui/xibutton.h"
#include "platform/db/dataset.h"
#include "platform/db/daycount.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

namespace {

double daysOf(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QDateTime: return tdb::daysFromDateTime(v.toDateTime());
    case QMetaType::QDate: return tdb::daysFromDate(v.toDate());
    default: return v.toDouble();
    }
}

// Only these modes have a box the user types into; setReadOnly keeps the others read-only.
bool typedMode(TMultiEditTyp m) { return m == meString || m == meInteger || m == meFloat; }

// QLineEdit's own default, i.e. no limit.
constexpr int kNoLimit = 32767;

} // namespace

TBoundWidget::~TBoundWidget() = default;

QVariant TBoundWidget::columnValue(const tdb::DataSet& ds, int row, const QString& column)
{
    const tdb::Field f = ds.field(row, column);
    switch (f.kind()) {
    case tdb::FieldKind::Date:
    case tdb::FieldKind::DateTime: return tdb::dateTimeFromDays(f.asDays());
    default: return f.asVariant();
    }
}

void TBoundWidget::read(const tdb::DataSet& ds, int row) { setValue(columnValue(ds, row, field())); }

// --- Multi-mode edit panel -----------------------------------------------------------

TMultiEditBinding::TMultiEditBinding(TMultiEdit* me, const QString& field, Kind kind, const QString& fieldj)
    : TBoundWidget(field), me_(me), kind_(kind), fieldj_(fieldj)
{
}

QWidget* TMultiEditBinding::widget() const { return me_; }

// The joined kind applies only in string mode and the list-id kind only in list mode; in other
// modes both behave as plain bindings.
bool TMultiEditBinding::joinedText() const { return kind_ == Joined && me_->MeMode() == meString; }
bool TMultiEditBinding::listId() const { return kind_ == ListId && me_->MeMode() == meStringList; }

void TMultiEditBinding::showText(const QString& text)
{
    if (me_->MeMode() == meString)
        me_->setVString(text);
    else
        me_->edit()->setText(text);
}

QVariant TMultiEditBinding::value() const
{
    switch (me_->MeMode()) {
    // Joined text writes the id kept in Tag, not the shown text, and list-id writes idd instead of
    // the entry text.
    case meString: return joinedText() ? QVariant(me_->Tag) : QVariant(me_->vString());
    case meStringList: return listId() ? QVariant(me_->idd) : QVariant(me_->edit()->text());
    // A value read in as NULL is written back as NULL while the box stays blank; once anything is
    // typed, the number is written again.
    case meInteger: return keptNull() ? QVariant() : QVariant(me_->vInt());
    case meFloat: return keptNull() ? QVariant() : QVariant(me_->vFloat());
    case meBool: return me_->vBool() ? 1 : 0;
    // Day count 0 stands for no date and is written as NULL.
    case meDate: return me_->vDate() == 0 ? QVariant() : QVariant(tdb::dateTimeFromDays(me_->vDate()));
    case meDateTime: return me_->vDateTime() == 0 ? QVariant() : QVariant(tdb::dateTimeFromDays(me_->vDateTime()));
    }
    return {};
}

void TMultiEditBinding::setValue(const QVariant& v)
{
    switch (me_->MeMode()) {
    case meString:
        if (joinedText())
            me_->Tag = v.toInt();
        else
            me_->setVString(v.toString());
        break;
    case meStringList:
        if (listId()) {
            // In list-id mode the stored value goes to SetIDSList as is, the same kind of index
            // the other branch finds by text.
            me_->SetIDSList(v.toInt());
        } else {
            // A text that is no entry of the list is still shown, so it is written back unchanged.
            const int k = me_->VList().indexOf(v.toString());
            if (k >= 0)
                me_->SetIDSList(k);
            else
                showText(v.toString());
        }
        break;
    case meInteger:
    case meFloat:
        // The number is set first, so an invalid value becomes 0. A NULL value then clears the box
        // with its signals blocked, so the clear is not taken for a user edit.
        me_->MeMode() == meInteger ? me_->setVInt(v.toInt()) : me_->setVFloat(v.toDouble());
        // NULL shows as an empty box holding 0.
        heldNull_ = !v.isValid();
        if (heldNull_) {
            const QSignalBlocker quiet(me_->edit());
            me_->edit()->clear();
        }
        break;
    case meBool: me_->setVBool(v.toInt() != 0); break;
    case meDate: me_->setVDate(daysOf(v)); break;
    case meDateTime: me_->setVDateTime(daysOf(v)); break;
    }
}

// Both checks are needed: heldNull_ alone would drop a value typed after the read.
bool TMultiEditBinding::keptNull() const { return heldNull_ && me_->edit()->text().trimmed().isEmpty(); }

bool TMultiEditBinding::isEmpty() const
{
    switch (me_->MeMode()) {
    case meString: return me_->vString().isEmpty();
    case meDate: return me_->vDate() == 0;
    case meDateTime: return me_->vDateTime() == 0;
    // Numeric, bool and list modes never report empty.
    default: return false;
    }
}

void TMultiEditBinding::setReadOnly(bool on)
{
    // Only the typed modes have an editable box of their own.
    me_->setROnly(on || !typedMode(me_->MeMode()));
    me_->button()->setEnabled(!on);
}

bool TMultiEditBinding::isRequired() const { return me_->dbi_notnull(); }

void TMultiEditBinding::setBoxColor(const QColor& c) { me_->setBoxColor(c); }

void TMultiEditBinding::read(const tdb::DataSet& ds, int row)
{
    const tdb::Field f = ds.field(row, field());
    if (me_->MeMode() == meString)
        me_->edit()->setMaxLength(f.kind() == tdb::FieldKind::Text ? int(f.info().length) : kNoLimit);
    // The shown text comes from field() and the id from fieldj_. setValue is bypassed because in
    // joined mode it would put the value into Tag.
    if (joinedText()) {
        me_->setVString(f.asString());
        me_->Tag = ds.field(row, fieldj_).asInt();
        return;
    }
    setValue(columnValue(ds, row, field()));
}

// --- Memo ------------------------------------------------------------------------------

TMemoBinding::TMemoBinding(QPlainTextEdit* memo, const QString& field) : TBoundWidget(field), memo_(memo) {}

QWidget* TMemoBinding::widget() const { return memo_; }
QVariant TMemoBinding::value() const { return memo_->toPlainText(); }
void TMemoBinding::setValue(const QVariant& v) { memo_->setPlainText(v.toString()); }
void TMemoBinding::setReadOnly(bool on) { memo_->setReadOnly(on); }

// --- Combo box ---------------------------------------------------------------------------

TComboBinding::TComboBinding(QComboBox* cb, const QString& field) : TBoundWidget(field), cb_(cb) {}

QWidget* TComboBinding::widget() const { return cb_; }
// The item index is stored, not the item text.
QVariant TComboBinding::value() const { return cb_->currentIndex(); }
void TComboBinding::setValue(const QVariant& v) { cb_->setCurrentIndex(v.toInt()); }
// Read-only is shown by disabling the whole combo.
void TComboBinding::setReadOnly(bool on) { cb_->setEnabled(!on); }
