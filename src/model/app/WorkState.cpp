/*
 * Hands out one TWorkState, built on first use and shared by every caller.
 */
#include "model/app/WorkState.h"

TWorkState& WorkState() {
    static TWorkState State;
    return State;
}
