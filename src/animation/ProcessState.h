#pragma once

// The process-wide state, all of it: settings, phrase table, error log, key
// state, the asker, the registries, the document, the drag latches and the
// camera state. Tests start from here; nothing else keeps hidden mutable statics.

// Back to the state of a program that has just started, with no asker installed.
void ResetProcessState();
