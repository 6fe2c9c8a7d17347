/*
 * Adds one to Core(), which it reaches through its header.
 */
#include "Middle.h"

int Middle() { return Core() + 1; }
