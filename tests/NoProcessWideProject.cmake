# The project is a value its owner passes down: no file anywhere in the tree
# reaches a process-wide document, figure type or background registry, camera
# drag or drag latches. Run by ctest with -DSOURCE_DIR=<the tree's src folder>.
file(GLOB_RECURSE sources "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.h")
include("${CMAKE_CURRENT_LIST_DIR}/LinesMatching.cmake")
movra_files_with_lines(offenders
    "(^|[^A-Za-z0-9_.>])(Document|FigureTypes|Backgrounds|NumFigureTypes|NumBackgrounds|CameraState|DragLatches)\\(\\)"
    ${sources})
if(offenders)
    list(JOIN offenders "\n  " listed)
    message(FATAL_ERROR "These reach a process-wide project:\n  ${listed}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files reach the project they are given")
