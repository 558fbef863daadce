#include "app/shell/utd_planboard.h"
