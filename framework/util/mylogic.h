/*
 * Declares TmyLogic, a class with no members.
 */
#pragma once

class TmyLogic {
public:
};
