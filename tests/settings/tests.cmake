veltaro_test(test_backup ${CMAKE_CURRENT_LIST_DIR}/TestBackup.cpp)
veltaro_test(test_password ${CMAKE_CURRENT_LIST_DIR}/TestPassword.cpp)
# The delivered password file is compared with what the code would write.
target_compile_definitions(test_password PRIVATE VELTARO_RESOURCES="${PROJECT_SOURCE_DIR}/resources")
