# nlohmann-json for the browser build: the host's header-only copy, placed in the build
# folder so the cross compiler never sees the host's /usr/include.
set(_json_src /usr/include/nlohmann)
if(NOT EXISTS ${_json_src}/json.hpp)
  message(FATAL_ERROR "nlohmann-json headers not found in ${_json_src} (install nlohmann-json3-dev)")
endif()
file(COPY ${_json_src} DESTINATION ${CMAKE_BINARY_DIR}/host-include)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/host-include)
