#pragma once
// Alert window and stopwatch service of the root object (LorkanPlus->Tools).

class TLN_Tools {
public:
};
