/*
 * Allocates the single global TVsys at static initialisation; it is never deleted.
 */
#include "framework/core/vsys.h"

TVsys* const Vsys = new TVsys;
