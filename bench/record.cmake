# Saving and loading a typical learner file, with and without the flush to disk.
add_executable(record_bench ${CMAKE_CURRENT_LIST_DIR}/record_bench.cpp)
target_link_libraries(record_bench PRIVATE marvindo_record marvindo_desktop benchmark::benchmark)
