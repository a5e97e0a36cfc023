/*
 * Gives the one process-wide scratch state, created on first use.
 */
#include "WorkState.h"

TWorkState& WorkState() {
    static TWorkState State;
    return State;
}
