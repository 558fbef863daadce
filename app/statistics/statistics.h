#pragma once
// The statistics module's registration with the navigation object: the
// statistics host and its pages (windows 21 to 26, registered by the host
// when it opens), and the parts issue report window TSTAT_B1.
class TTD_FO;

void StatisticsModule(TTD_FO& fo);
