#pragma once
// The maintenance module's registration with the navigation object: the
// form classes of the event editors, the activity dictionary and the date
// series of serial copies.
class TTD_FO;

void MaintenanceModule(TTD_FO& fo);
