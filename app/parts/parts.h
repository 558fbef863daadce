#pragma once
// The parts module's registration with the navigation object: the form
// classes of the spare-parts, disk-resources and documents registers, their
// dialogs and panes, and the local file links.
class TTD_FO;

void PartsModule(TTD_FO& fo);
