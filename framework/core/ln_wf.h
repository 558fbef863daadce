#pragma once
// Window registry of the root object (LorkanPlus->WF).

class TLN_WF {
public:
};
