# The C++ layout, as .clang-format says (skipped when clang-format 14 is missing).
add_test(NAME format_check COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/check-format.sh ${PROJECT_SOURCE_DIR})
set_tests_properties(format_check PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
