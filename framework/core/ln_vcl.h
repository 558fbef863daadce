#pragma once
// Look helpers of the root object (LorkanPlus->VCL).

class TLN_VCL {
public:
};
