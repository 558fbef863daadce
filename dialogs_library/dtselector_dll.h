#pragma once
// TDTSelector_dll: the library's time filter. The same list, ranges and look
// as the program's (framework/dataui/dtselectorbase.h); it keeps nothing
// between runs, so every window that uses it starts on the range it sets,
// and its custom range is asked with the library's own range picker.
#include "framework/dataui/dtselectorbase.h"

#include <QString>

class TDTSelector_dll : public TDTSelectorBase {
public:
    // Nothing is kept between runs: saving does nothing, loading finds nothing.
    void DTSave(const QString& section, int no);
    bool DTLoad(const QString& section, int no);

protected:
    bool askRange(const QString& caption, double& start, double& stop) override;
};
