#pragma once
// The program's describer of its windowed controls, which the buttons' accessible objects ask
// (Accessibility.h sets it).

#include "platform/accessibility/Accessibility.h"

const AccessibleDescriber& Describer();
