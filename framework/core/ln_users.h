#pragma once
// Older personnel logins of the root object (LorkanPlus->Users).

class TLN_Users {
public:
};
