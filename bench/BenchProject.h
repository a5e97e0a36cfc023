#pragma once

// The project a benchmark builds and measures, made once per process.

#include "animation/Project.h"

inline TProject& BenchProject() {
    static TProject Project;
    return Project;
}
