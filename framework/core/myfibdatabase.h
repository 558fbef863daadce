/*
 * Declares the class TmyFibDataBase, whose public section is empty in this header.
 */
#pragma once

class TmyFibDataBase {
public:
};
