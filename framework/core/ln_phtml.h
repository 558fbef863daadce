#pragma once
// Mini-HTML builder of the root object (LorkanPlus->PH).

class TLN_PHTML {
public:
};
