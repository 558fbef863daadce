/*
 * Declares an empty class, TmyStr, with no members or methods.
 */
#pragma once

class TmyStr {
public:
};
