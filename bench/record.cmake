# Saving and loading a typical learner file, with and without the flush to disk.
add_executable(record_bench ${CMAKE_CURRENT_LIST_DIR}/record_bench.cpp)
target_link_libraries(record_bench PRIVATE marvindo_record marvindo_desktop benchmark::benchmark)
# The in-memory figures use the b_learner golden state from the repository's fixtures.
target_compile_definitions(record_bench PRIVATE MARVINDO_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
