#pragma once
// TDirectRegister: the base of a direct register (TRegisterForm in its direct
// variant) that the navigation object creates by class name (way D of
// TTD_FO::OpenDirect). The preset's ex_id_find positions the register on a
// row, mode_select and mode_select_caption put it into selection mode with
// its question; after the modal show the result carries the chosen row
// (id_out, name_out, only when the form ended with Tag 10) and whether the
// window changed data. A register derives from this class instead of
// TRegisterForm and fills in what the template asks of it.
#include "app/shell/utd_fo.h"
#include "framework/core/registerform.h"

class TMultiFiltr;

class TDirectRegister : public TRegisterForm, public ITD_FO_Form {
    Q_OBJECT
public:
    explicit TDirectRegister(QWidget* parent);

    // The "Forma" filter (AddMouldFilter) picks from the mould register
    // (TTD_Tools::FormaToMultiFiltr).
    bool PickMould(TMultiFiltr* mf) override;

    void FO_Preset(const TFoPreset& p) override;
    TFoResult FO_Result() const override;
};
