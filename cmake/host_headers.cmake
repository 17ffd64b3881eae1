# Header-only libraries of the host (Debian's CLI11 and nlohmann/json) for a
# cross build: their CMake packages put -isystem /usr/include on the command
# line, which would mix the host's C library headers into the target's. A
# folder of links to their own header folders gives them, and nothing else.
set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${host_headers})
foreach(folder CLI nlohmann)
  if(NOT EXISTS /usr/include/${folder})
    message(FATAL_ERROR "/usr/include/${folder} is missing: run scripts/setup")
  endif()
  file(CREATE_LINK /usr/include/${folder} ${host_headers}/${folder} SYMBOLIC)
endforeach()
add_library(CLI11::CLI11 INTERFACE IMPORTED)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(CLI11::CLI11 nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${host_headers}
  INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${host_headers})
