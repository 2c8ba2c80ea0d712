# WebAssembly build with Debian's emscripten (3.1.x): the game core, its tests and the web page
# (web/). Programs run under node, which is also how ctest and GoogleTest's test discovery start
# them.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# Debian keeps emscripten's JavaScript helpers (acorn) in its own folder of node modules, which a
# node other than Debian's does not search: emcc's link step runs them with NODE_PATH pointing
# there.
set(VARDEL_NODE_PATH /usr/share/nodejs)
set(ENV{NODE_PATH} ${VARDEL_NODE_PATH})
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${VARDEL_NODE_PATH})
set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${VARDEL_NODE_PATH})

# emcmake's own runner passes node an option that newer node refuses: plain node instead.
find_program(VARDEL_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VARDEL_NODE})

# A refused SET throws: exceptions on in every object and at the link, in emscripten's
# JavaScript-based mode (-fexceptions: a call that may throw goes through a small JavaScript
# wrapper, and a throw unwinds through JavaScript), which every engine runs alike. WebAssembly's
# own exception handling (-fwasm-exceptions) is emitted by this emscripten in its first, legacy
# encoding, which WebKit's first tier mishandles: there a C++ catch inside the module missed the
# first refused SETs of a page, until the code was compiled again by a later tier. The benchmark
# (web/bench) measured the computer's move and DrawBoard the same in both modes, within a few
# per cent either way.
# The whole program is optimised at the link (-flto) with a higher inlining threshold: the
# extended arithmetic's small operations, out of line in their own file, are then inlined into
# DrawBoard and the computer's move, which wasm32 otherwise calls with each 16-byte value passed
# and returned through memory. The benchmark (web/bench) measured DrawBoard at 2.7 times native
# without these, 1.7 with them.
# The generated loader reads the .wasm synchronously under node (its fetch fails there); a page
# overrides this.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions -flto")
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-fexceptions -flto -Wl,-mllvm,-inline-threshold=1000 -sALLOW_MEMORY_GROWTH=1 -sWASM_ASYNC_COMPILATION=0")
