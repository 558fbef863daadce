/*
 * Declares an empty class, Tmysystem, with no members or methods.
 */
#pragma once

class Tmysystem {
public:
};
