#pragma once
// Photo store of the root object (LorkanPlus->FOTOId).

class TLN_FOTOID {
public:
};
