#pragma once
// TBoundWidget: what an insert/update controller needs of one edit control
// bound to a column: the column, the value to write, showing a value read,
// the empty test of required boxes, read-only, and the widget itself (for
// its object name and its box). The controller sees controls only through
// this interface.
//
// Values are those of the column's type: text as QString, integers as int,
// floats as double, yes/no as 1 or 0, dates and date-times as QDateTime made
// from the day count. An empty date box (day count 0; a stored 1899-12-30
// reads as such) writes NULL; a number box shows NULL as empty and, left
// empty, writes NULL again.
#include <QColor>
#include <QString>
#include <QVariant>

class QComboBox;
class QPlainTextEdit;
class QWidget;
class TMultiEdit;
namespace tdb { class DataSet; }

class TBoundWidget {
public:
    explicit TBoundWidget(const QString& field) : field_(field) {}
    virtual ~TBoundWidget();
    TBoundWidget(const TBoundWidget&) = delete;
    TBoundWidget& operator=(const TBoundWidget&) = delete;

    // The column the widget shows.
    const QString& field() const { return field_; }
    virtual QWidget* widget() const = 0;

    // The value the widget writes.
    virtual QVariant value() const = 0;
    // Shows v; a date takes a QDateTime or a day count.
    virtual void setValue(const QVariant& v) = 0;
    // The box holds nothing a required column accepts.
    virtual bool isEmpty() const { return false; }
    virtual void setReadOnly(bool on) = 0;
    // The widget marks its column as required.
    virtual bool isRequired() const { return false; }
    // Colours the box; nothing for widgets without one.
    virtual void setBoxColor(const QColor&) {}

    // Takes the widget's column(s) from row `row` of ds (unknown columns throw
    // tdb::Error).
    virtual void read(const tdb::DataSet& ds, int row);

protected:
    // A column's value in the form value() gives: dates as QDateTime.
    static QVariant columnValue(const tdb::DataSet& ds, int row, const QString& column);

private:
    QString field_;
};

// A multi-mode edit panel, by its mode: meString text, meInteger int,
// meFloat double, meBool 1/0, meDate and meDateTime QDateTime, meStringList
// the text of the chosen entry. Reading a text column sets the box's maximum
// length to the column's length (none for blobs).
//   Joined: the panel shows text column field() and writes its Tag, the id
//   of the chosen row, to column fieldj(); value() is then the Tag.
//   ListId: a list panel writes the chosen entry's position (its idd) and
//   shows the entry of the stored position.
class TMultiEditBinding : public TBoundWidget {
public:
    enum Kind { Plain, Joined, ListId };
    TMultiEditBinding(TMultiEdit* me, const QString& field, Kind kind = Plain, const QString& fieldj = QString());

    TMultiEdit* edit() const { return me_; }
    Kind kind() const { return kind_; }
    const QString& fieldj() const { return fieldj_; }

    QWidget* widget() const override;
    QVariant value() const override;
    void setValue(const QVariant& v) override;
    // meString with no text, meDate or meDateTime at 0; other modes never.
    bool isEmpty() const override;
    void setReadOnly(bool on) override;
    bool isRequired() const override;   // dbi_notnull
    void setBoxColor(const QColor& c) override;
    void read(const tdb::DataSet& ds, int row) override;

private:
    bool joinedText() const;
    bool listId() const;
    void showText(const QString& text);
    // A number box that was given NULL and is still empty.
    bool keptNull() const;

    TMultiEdit* me_;
    Kind kind_;
    QString fieldj_;
    bool heldNull_ = false;   // the last value a number box was given was NULL
};

// A plain-text memo (also the rich memo): its text.
class TMemoBinding : public TBoundWidget {
public:
    TMemoBinding(QPlainTextEdit* memo, const QString& field);
    QWidget* widget() const override;
    QVariant value() const override;
    void setValue(const QVariant& v) override;
    void setReadOnly(bool on) override;

private:
    QPlainTextEdit* memo_;
};

// A combo box: its item index.
class TComboBinding : public TBoundWidget {
public:
    TComboBinding(QComboBox* cb, const QString& field);
    QWidget* widget() const override;
    QVariant value() const override;
    void setValue(const QVariant& v) override;
    // Read-only disables the box, which has no read-only state of its own.
    void setReadOnly(bool on) override;

private:
    QComboBox* cb_;
};
