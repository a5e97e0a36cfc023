#pragma once

// The project a fuzz target reads into; each input starts it afresh.

#include "animation/Project.h"

inline TProject& FuzzProject() {
    static TProject Project;
    return Project;
}
