/*
 * Declares an empty class, TmyGraph, with no members or methods.
 */
#pragma once

class TmyGraph {
public:
};
