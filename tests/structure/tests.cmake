# The includes of src/ against the rooms table of the README: downwards only, no circles.
veltaro_test(test_includes ${CMAKE_CURRENT_LIST_DIR}/TestIncludes.cpp ${CMAKE_CURRENT_LIST_DIR}/IncludeRules.cpp)
target_compile_definitions(test_includes PRIVATE VELTARO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
