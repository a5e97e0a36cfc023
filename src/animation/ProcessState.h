#pragma once

// The process-wide state, all of it: the settings, the phrase table with the
// texts bound to it, the error log, the key state the event filter feeds, and
// the asker.
// Projects are values that their owners pass down. Tests start from here;
// nothing else keeps hidden mutable statics.

// Back to the state of a program that has just started, with no asker installed.
void ResetProcessState();
