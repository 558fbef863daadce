#pragma once
// The moulds module's registration with the navigation object: the form
// classes of the mould register and its dialogs.
class TTD_FO;

void MouldsModule(TTD_FO& fo);
