# Window front end: a full frame (update plus software render) and start-up to the first frame.
add_executable(window_bench ${CMAKE_CURRENT_LIST_DIR}/window_bench.cpp)
target_link_libraries(window_bench PRIVATE marvindo_program marvindo_sdl benchmark::benchmark)
