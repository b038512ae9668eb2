# The browser build's page, in build/web: index.html, spellwave.js, spellwave.wasm and
# spellwave.data (the game's data and its fonts), servable by any static file server.
set(SPELLWAVE_WEB_OUT ${PROJECT_BINARY_DIR}/web CACHE PATH "Where the page is put")
set(web_out ${SPELLWAVE_WEB_OUT})
set(web_src ${PROJECT_SOURCE_DIR}/web)
set(SPELLWAVE_WEB_FONTS /usr/share/fonts/truetype/dejavu CACHE PATH
  "The DejaVu fonts the page carries (the desktop finds the system's)")
file(GLOB web_fonts ${SPELLWAVE_WEB_FONTS}/DejaVu*.ttf)
list(FILTER web_fonts EXCLUDE REGEX "MathTeX")
if(NOT web_fonts)
  message(FATAL_ERROR "no DejaVu fonts in ${SPELLWAVE_WEB_FONTS} (Debian: fonts-dejavu-core fonts-dejavu-extra)")
endif()

# The fonts go where the desktop build looks for them first.
# (SHELL: keeps CMake from merging the repeated option.)
set(web_files "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/data@/data")
foreach(f ${web_fonts})
  get_filename_component(n ${f} NAME)
  list(APPEND web_files "SHELL:--preload-file ${f}@/usr/share/fonts/truetype/dejavu/${n}")
endforeach()

set_target_properties(spellwave PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${web_out} SUFFIX .js)
target_link_options(spellwave PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sFETCH=1 -sFORCE_FILESYSTEM=1 -lidbfs.js -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
  -sEXPORTED_RUNTIME_METHODS=ENV,FS,ccall
  -sEXIT_RUNTIME=0
  # What SDL's own browser code calls.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_src}/sdl-library-funcs.json
  --pre-js ${web_src}/spellwave-pre.js
  ${web_files})
set_property(TARGET spellwave APPEND PROPERTY LINK_DEPENDS
  ${web_src}/spellwave-pre.js ${PROJECT_SOURCE_DIR}/data/tuning.json)

add_custom_target(spellwave_page ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web_src}/index.html ${web_out}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web_src}/page.css ${web_out}/page.css
  DEPENDS ${web_src}/index.html ${web_src}/page.css)
