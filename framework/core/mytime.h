/*
 * Declares an empty class, Tmytime, with no members or methods.
 */
#pragma once

class Tmytime {
public:
};
