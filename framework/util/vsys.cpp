/*
 * Defines the one global TVsys, built at static initialization, never deleted.
 */
#include "framework/util/vsys.h"

TVsys* const Vsys = new TVsys;
