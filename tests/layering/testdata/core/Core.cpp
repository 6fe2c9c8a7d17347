#include "core/Core.h"

// The forbidden include: core uses nothing of ours.
#include "middle/Middle.h"

int Core() { return 1; }
