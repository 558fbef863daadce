#pragma once
// The technical-parameter editors of one mould (TFORMA_PARAMETRY_EDIT, table
// FORMY) and one machine (TMASZYNA_PARAMETRY_EDIT, table MASZYNY): one
// mechanism over two constant row tables. The caller sets the id and the
// caption, calls BuildForm and exec()s the window; Tag is 10 after a save.
//
// BuildForm reads the row in the configuration's tool query. A row that is
// missing or cannot be read is reported and the window does not open
// (exec() returns at once, Tag 0), so an empty grid never reaches the UPDATE.
//
// The grid: column 0 the caption, 1 the value, 2 the type code (1 text,
// 2 integer, 3 float), 3 the dictionary of a text row, 4 the column name
// (hidden after the build), 5 the "SL" picker of a text row with a
// dictionary. "OK" writes, through the row guard (framework/util/rowguard.h),
// only the cells whose value is no longer the one shown at the build; their
// columns come from the row table. An untouched cell is not written, so it
// keeps what another workstation stored meanwhile, and a NULL stays NULL.
// A changed cell that was changed meanwhile, a row deleted meanwhile or a
// failed UPDATE is reported and the window stays open with the entries.
#include "framework/dataui/formbase.h"

#include <QVariant>
#include <QVector>

#include <span>

class TVGridParams;
class TXiButton;

struct TParamRow {
    enum Type { Heading = 0, Text = 1, Integer = 2, Float = 3 };
    const char* caption;
    const char* column;   // nullptr for a heading
    Type type;
    int dict;             // dictionary of a text row, 0 none
};

class TPARAMETRY_EDIT : public TFormBase, public ILN_WF_Form_Interface {
    Q_OBJECT
public:
    bool Nofirst = false;

    TVGridParams* sg3;
    TXiButton* XiButton1;   // "OK"
    TXiButton* XiButton2;   // "Anuluj"
    TXiButton* XiButton3;   // full height

    void BuildForm() override;
    int CommandGetSet(int, int) override { return -2; }
    // Not shown when BuildForm could not read the row.
    int exec() override;
    bool loaded() const { return loaded_; }

    void sg3ButtonClick(int row);
    void XiButton1Click();
    void XiButton2Click();
    void XiButton3Click();

protected:
    TPARAMETRY_EDIT(QWidget* parent, const char* table, std::span<const TParamRow> rows);
    virtual int rowId() const = 0;
    void showEvent(QShowEvent* e) override;

private:
    void FormCreate();
    void FormActivate();

    const char* table_;
    std::span<const TParamRow> rows_;
    bool loaded_ = false;
    // Per row of the table: the stored value at the build (invalid for NULL)
    // and the grid's value then.
    QVector<QVariant> read_;
    QVector<QVariant> shown_;
};

class TFORMA_PARAMETRY_EDIT : public TPARAMETRY_EDIT {
    Q_OBJECT
public:
    explicit TFORMA_PARAMETRY_EDIT(QWidget* parent);
    static std::span<const TParamRow> Rows();
    int idF = 0;

protected:
    int rowId() const override { return idF; }
};

class TMASZYNA_PARAMETRY_EDIT : public TPARAMETRY_EDIT {
    Q_OBJECT
public:
    explicit TMASZYNA_PARAMETRY_EDIT(QWidget* parent);
    static std::span<const TParamRow> Rows();
    int idm = 0;

protected:
    int rowId() const override { return idm; }
};
