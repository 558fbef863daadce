#include "app/moulds/moulds.h"

#include "app/shell/utd_fo.h"

void MouldsModule(TTD_FO& fo)
{
    (void)fo;
}
