/*
 * Passes core's header on to whoever includes this one.
 */
#pragma once

#include "core/Core.h"

int Middle();
