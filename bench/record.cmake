# Saving and loading a typical learner file, with and without the flush to disk.
add_executable(record_bench ${CMAKE_CURRENT_LIST_DIR}/record_bench.cpp)
target_link_libraries(record_bench PRIVATE marvindo_record marvindo_desktop benchmark::benchmark)
# The in-memory figures use the b_learner golden state from the repository's fixtures.
target_compile_definitions(record_bench PRIVATE MARVINDO_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
# With the Mono cross-check tool built, the same run times the platform's formatter too.
if(TARGET marvindo_mono_tool)
  add_dependencies(record_bench marvindo_mono_tool)
  target_compile_definitions(record_bench PRIVATE MARVINDO_MONO="${MARVINDO_MONO}"
    MARVINDO_MONO_TOOL="${CMAKE_BINARY_DIR}/tests/mono/Marvindo2.exe")
endif()
