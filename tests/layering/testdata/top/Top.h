/*
 * Declares the sum of Middle() and Core() that main() checks.
 */
#pragma once

int Top();
