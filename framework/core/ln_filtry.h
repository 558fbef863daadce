#pragma once
// Find and filter boxes of the root object (LorkanPlus->Filtry).

class TLN_Filtry {
public:
};
