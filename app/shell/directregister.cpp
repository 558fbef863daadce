/*
 * Copies the navigation object's preset into the register's selection fields, and packs the chosen
 * row and the data-change flag into the result read after the modal show.
 */
#include "app/shell/directregister.h"

#include "app/shell/utd_tools.h"

TDirectRegister::TDirectRegister(QWidget* parent) : TRegisterForm(parent, Variant::Direct) {}

void TDirectRegister::FO_Preset(const TFoPreset& p)
{
    mode_select = p.mode_select;
    mode_select_caption = p.mode_select_caption;
    ex_id_find = p.ex_id_find;
    // The "not found" message names a preset row by its id.
    ex_id_find_caption = p.ex_id_find != 0 ? QString::number(p.ex_id_find) : QString();
}

TFoResult TDirectRegister::FO_Result() const
{
    TFoResult r;
    // Only a form closed with Tag 10 reports a row; otherwise id_out and name_out stay as a
    // default-constructed TFoResult leaves them.
    if (Tag == 10) {
        r.id_out = id_out;
        r.name_out = name_out;
    }
    r.DataChange = DataChange;
    return r;
}

bool TDirectRegister::PickMould(TMultiFiltr* mf) { return TD_Tools->FormaToMultiFiltr(mf); }
