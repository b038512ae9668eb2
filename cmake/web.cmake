# The browser build's libraries: those scripts/web-libraries built into one prefix, found there
# alone (never the desktop's), under the names the desktop build links.
set(SPELLWAVE_WEB_PREFIX "" CACHE PATH "The prefix scripts/web-libraries built the libraries in")
if(NOT IS_DIRECTORY "${SPELLWAVE_WEB_PREFIX}/lib")
  message(FATAL_ERROR "SPELLWAVE_WEB_PREFIX names no library prefix (see scripts/web-libraries)")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${SPELLWAVE_WEB_PREFIX}")
set(CMAKE_PREFIX_PATH /)

# A static library of the prefix as an imported target of the desktop's name.
function(spellwave_web_library target file)
  if(TARGET ${target})
    return()
  endif()
  set(path "${SPELLWAVE_WEB_PREFIX}/lib/${file}")
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "the web libraries have no ${file}; rebuild them with scripts/web-libraries")
  endif()
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${path}"
    INTERFACE_INCLUDE_DIRECTORIES "${SPELLWAVE_WEB_PREFIX}/include;${ARGN}")
endfunction()

set(web_include "${SPELLWAVE_WEB_PREFIX}/include")
set(SDL2_INCLUDE_DIR "${web_include}/SDL2" CACHE PATH "" FORCE)
spellwave_web_library(SDL2::SDL2 libSDL2.a "${web_include}/SDL2")
spellwave_web_library(web_freetype libfreetype.a "${web_include}/freetype2")
spellwave_web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a "${web_include}/SDL2")
set_property(TARGET SDL2_ttf::SDL2_ttf APPEND PROPERTY INTERFACE_LINK_LIBRARIES web_freetype)
spellwave_web_library(SDL2_mixer::SDL2_mixer libSDL2_mixer.a "${web_include}/SDL2")
spellwave_web_library(SDL2_image::SDL2_image libSDL2_image.a "${web_include}/SDL2")
spellwave_web_library(box2d::box2d libbox2d.a)
spellwave_web_library(pugixml::pugixml libpugixml.a)
spellwave_web_library(fmt::fmt libfmt.a)
spellwave_web_library(OpenSSL::Crypto libcrypto.a)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${web_include}")
# One thread: the start-up work runs across the first frames instead.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
# The game throws and catches (parsing its data, work given up): WebAssembly's own exceptions
# cost nothing until one is thrown.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# What the browser build's C++ library (libc++ 13) still lacks of C++20, found before it.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/web/compat)
# Emscripten's inline JavaScript ($0 for an argument) and its own experimental coroutines.
add_compile_options(-Wno-dollar-in-identifier-extension -Wno-deprecated-experimental-coroutine)
# Clang's check that GCC's -Wall lacks; constants kept for the desktop alone are no fault here.
add_compile_options(-Wno-unused-const-variable)
