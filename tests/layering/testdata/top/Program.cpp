/*
 * Exits with 0 when Top() yields 2 + 1 = 3.
 */
#include "top/Top.h"

int main() { return Top() == 3 ? 0 : 1; }
