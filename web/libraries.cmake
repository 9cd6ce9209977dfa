# The libraries of the browser build, built with emcc by scripts/web/deps.sh
# into one prefix (VELMORA_WEB_PREFIX), under the names the desktop build's
# finds give them.
set(VELMORA_WEB_PREFIX "" CACHE PATH "Prefix holding the libraries built with emcc")
if(NOT EXISTS "${VELMORA_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "VELMORA_WEB_PREFIX must hold the libraries built by scripts/web/deps.sh")
endif()
# Threads need a cross-origin isolated page; the build without them (and its
# libraries, built apart) starts where isolation cannot be had.
option(VELMORA_WEB_THREADS "Build the browser app with threads (shared memory)" ON)
set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)
if(VELMORA_WEB_THREADS)
  add_compile_options(-pthread)
  add_link_options(-pthread)
endif()

function(velmora_web_library name)
  add_library(${name} INTERFACE IMPORTED)
  set(libs)
  foreach(lib IN LISTS ARGN)
    list(APPEND libs "${VELMORA_WEB_PREFIX}/lib/lib${lib}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${VELMORA_WEB_PREFIX}/include;${VELMORA_WEB_PREFIX}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

velmora_web_library(PkgConfig::PUGIXML pugixml)
velmora_web_library(PkgConfig::SNDFILE sndfile)
velmora_web_library(SQLite::SQLite3 sqlite3)
velmora_web_library(PkgConfig::SDL2 SDL2_ttf freetype SDL2_image SDL2_mixer SDL2)

# The page (web/index.html, web/velmora.js) loads velmora.js and velmora.wasm.
# SDL's own page code calls these runtime functions without declaring them; a
# response file carries their "$" names past the build tool's quoting.
file(WRITE "${CMAKE_BINARY_DIR}/sdl_page_code.rsp"
     "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall\n")

function(velmora_web_link_options target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  if(VELMORA_WEB_THREADS)
    target_link_options(${target} PRIVATE -sPTHREAD_POOL_SIZE=6)
  endif()
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sMAXIMUM_MEMORY=1GB
    # In steps of 8 MB: the memory never shrinks, and a fifth more each time
    # left a walk through every module tens of MB above what it used.
    -sMEMORY_GROWTH_LINEAR_STEP=8MB
    -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sEXIT_RUNTIME=0
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
    "-sEXPORTED_FUNCTIONS=_main,_malloc,_free"
    "-sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString,allocateUTF8,addRunDependency,removeRunDependency"
    "@${CMAKE_BINARY_DIR}/sdl_page_code.rsp"
    -sENVIRONMENT=web,worker)
endfunction()
