veltaro_test(test_search_everywhere ${CMAKE_CURRENT_LIST_DIR}/TestSearchEverywhere.cpp)
target_link_libraries(test_search_everywhere PRIVATE veltaro_cli_lib)
# Anonymises the person of a folder once, for the test that kills it at random moments.
add_executable(anonymiser_child ${CMAKE_CURRENT_LIST_DIR}/AnonymiserChild.cpp)
target_link_libraries(anonymiser_child PRIVATE veltaro_core)
set_target_properties(anonymiser_child PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
veltaro_test(test_person_data ${CMAKE_CURRENT_LIST_DIR}/TestPersonData.cpp)
target_link_libraries(test_person_data PRIVATE veltaro_cli_lib)
add_dependencies(test_person_data anonymiser_child veltaro-cli veltaro)
target_compile_definitions(test_person_data PRIVATE ANONYMISER_CHILD_PATH="$<TARGET_FILE:anonymiser_child>"
                                                    VELTARO_CLI_PATH="$<TARGET_FILE:veltaro-cli>")
# The import needs no display: core and the command line only.
add_executable(test_sheet_import ${CMAKE_CURRENT_LIST_DIR}/TestSheetImport.cpp)
target_link_libraries(test_sheet_import PRIVATE veltaro_cli_lib Qt6::Test)
target_include_directories(test_sheet_import PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
set_target_properties(test_sheet_import PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
add_test(NAME test_sheet_import COMMAND test_sheet_import)
set_tests_properties(test_sheet_import PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8" TIMEOUT 300)
