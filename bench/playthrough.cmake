# A paced play-through on a slow disk: peak memory, long frames, first frames, a quarter core.
add_executable(playthrough_bench ${CMAKE_CURRENT_LIST_DIR}/playthrough_bench.cpp)
find_package(SDL2 CONFIG REQUIRED)
target_link_libraries(playthrough_bench PRIVATE marvindo_program marvindo_sdl SDL2::SDL2)
target_compile_definitions(playthrough_bench PRIVATE MARVINDO_VOICE_PACK_DIR="${MARVINDO_VOICE_PACK_DIR}")
add_dependencies(playthrough_bench voice_pack_files)
