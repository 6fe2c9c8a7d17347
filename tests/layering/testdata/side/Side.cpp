/*
 * Uses core directly, without middle, and returns its value unchanged.
 */
#include "core/Core.h"

int Side() { return Core(); }
