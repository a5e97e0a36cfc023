# Drawing, posing, reading, writing and exporting take their options, keys and
# project as arguments: no file of the model (but the settings and key state
# themselves, under model/app), of the animation library (but the process-wide
# reset), of the files library (but the settings file) or of the export library
# reads the settings or the key state. Run by ctest with -DSOURCE_DIR=<the
# tree's src folder>.
file(GLOB_RECURSE sources "${SOURCE_DIR}/model/*.cpp" "${SOURCE_DIR}/model/*.h"
                          "${SOURCE_DIR}/animation/*.cpp" "${SOURCE_DIR}/animation/*.h"
                          "${SOURCE_DIR}/files/*.cpp" "${SOURCE_DIR}/files/*.h"
                          "${SOURCE_DIR}/export/*.cpp" "${SOURCE_DIR}/export/*.h")
list(FILTER sources EXCLUDE REGEX "/model/app/|/animation/ProcessState\\.cpp$|/files/SettingsFile\\.(cpp|h)$")
include("${CMAKE_CURRENT_LIST_DIR}/LinesMatching.cmake")
movra_files_with_lines(offenders
    "(Settings|KeyState|WorkState)\\(\\)"
    ${sources})
if(offenders)
    list(JOIN offenders "\n  " listed)
    message(FATAL_ERROR "These read process-wide settings or key state:\n  ${listed}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files draw, pose, read and write without reading the settings or key state")
