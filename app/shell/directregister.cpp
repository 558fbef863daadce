#include "app/shell/directregister.h"

TDirectRegister::TDirectRegister(QWidget* parent) : TRegisterForm(parent, Variant::Direct) {}

void TDirectRegister::FO_Preset(const TFoPreset& p)
{
    mode_select = p.mode_select;
    mode_select_caption = p.mode_select_caption;
    ex_id_find = p.ex_id_find;
}

TFoResult TDirectRegister::FO_Result() const
{
    TFoResult r;
    if (Tag == 10) {
        r.id_out = id_out;
        r.name_out = name_out;
    }
    r.DataChange = DataChange;
    return r;
}
