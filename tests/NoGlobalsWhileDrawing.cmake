# Drawing and posing take their options and keys as arguments: no file of the
# model (but the settings and key state themselves, under model/app) or of the
# animation library (but the process-wide reset) reads the settings or the key
# state. Run by ctest with -DSOURCE_DIR=<the tree's src folder>.
file(GLOB_RECURSE sources "${SOURCE_DIR}/model/*.cpp" "${SOURCE_DIR}/model/*.h"
                          "${SOURCE_DIR}/animation/*.cpp" "${SOURCE_DIR}/animation/*.h")
list(FILTER sources EXCLUDE REGEX "/model/app/|/animation/ProcessState\\.cpp$")
set(offenders "")
foreach(source ${sources})
    file(STRINGS "${source}" lines REGEX "(Settings|KeyState|WorkState)\\(\\)")
    if(lines)
        list(APPEND offenders "${source}")
    endif()
endforeach()
if(offenders)
    list(JOIN offenders "\n  " listed)
    message(FATAL_ERROR "These read process-wide settings or key state:\n  ${listed}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files draw and pose without reading the settings or key state")
