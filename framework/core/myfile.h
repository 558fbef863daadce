/*
 * Declares an empty class, Tmyfile, with no members or methods.
 */
#pragma once

class Tmyfile {
public:
};
