#include "top/Top.h"

// core is reached through middle, which uses it publicly.
#include "core/Core.h"
#include "middle/Middle.h"

int Top() { return Middle() + Core(); }
