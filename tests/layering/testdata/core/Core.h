/*
 * Declares the bottom function, on which the other layers build.
 */
#pragma once

int Core();
