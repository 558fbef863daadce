#pragma once
// The parts module's registration with the navigation object: the form
// classes of the spare-parts register and its dialogs.
class TTD_FO;

void PartsModule(TTD_FO& fo);
