# The teachers' progress report of a class of learners: reading the folder and writing the page.
add_executable(report_bench ${CMAKE_CURRENT_LIST_DIR}/report_bench.cpp)
target_link_libraries(report_bench PRIVATE marvindo_report benchmark::benchmark)
