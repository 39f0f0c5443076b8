# The sheet of every field written as CSV and XLSX and read back.
add_executable(sheet_bench ${CMAKE_CURRENT_LIST_DIR}/SheetBench.cpp)
target_link_libraries(sheet_bench PRIVATE veltaro_archive_generator benchmark::benchmark)
