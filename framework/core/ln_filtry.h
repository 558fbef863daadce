#pragma once
// Find and filter boxes of the root object (LorkanPlus->Filtry).
#include <QString>

class TLN_Filtry {
public:
    // The text describing the last filter built by the filter dialog.
    QString filter_label;
};
