# The web build: emcmake cmake -S . -B build/web, then cmake --build build/web --target web makes
# build/web/site, a static folder any web server serves. Without curses, the print system, the
# PDF libraries and libpaper; the sample data and the reference runs of the browser tests come
# from a native build (QUILLFEN_NATIVE_BUILD, else one made here).
include(ExternalProject)

set(QUILLFEN_NATIVE_BUILD "" CACHE PATH "A native build folder with bin/quillfen and sample-data (empty: build one)")
set(QUILLFEN_CONSOLE_FONT /usr/share/consolefonts/default8x16.psf.gz
    CACHE FILEPATH "PSF1 console font of code page 437, 8 x 16")
set(site ${PROJECT_BINARY_DIR}/site)

if(QUILLFEN_NATIVE_BUILD)
  set(native_dir ${QUILLFEN_NATIVE_BUILD})
  add_custom_target(native)
else()
  set(native_dir ${PROJECT_BINARY_DIR}/native)
  # The host's compiler, not Emscripten's: the toolchain file is not passed on.
  ExternalProject_Add(native
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${native_dir}
    CMAKE_ARGS -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DCMAKE_CXX_COMPILER=c++
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${native_dir} --target quillfen sample-data
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${native_dir}/bin/quillfen)
endif()

# The program throws its jumps and errors; Emscripten leaves exceptions out unless asked. The
# scan has a path on WebAssembly's 128-bit vectors, which every browser of recent years runs.
add_compile_options(-fexceptions -msimd128)
add_link_options(-fexceptions -msimd128)

add_subdirectory(src)

set_target_properties(quillfen_web PROPERTIES OUTPUT_NAME quillfen SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${site})
add_dependencies(quillfen_web native)
set(page_library ${PROJECT_SOURCE_DIR}/src/platform/web/page_library.js)
set_property(TARGET quillfen_web APPEND PROPERTY LINK_DEPENDS ${page_library})
# Debian's Emscripten runs node at the link, which finds its acorn only through NODE_PATH.
set_property(TARGET quillfen_web PROPERTY CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
# The key wait and the page's turns unwind to the browser and resume (ASYNCIFY); each start of
# the program is a new instance (MODULARIZE), whose exit status reaches the page (EXIT_RUNTIME).
target_link_options(quillfen_web PRIVATE
  -sASYNCIFY "-sASYNCIFY_IMPORTS=['qf_page_wait','qf_page_yield']" -sASYNCIFY_STACK_SIZE=262144
  -sALLOW_MEMORY_GROWTH -sMODULARIZE -sEXPORT_NAME=createQuillfen -sEXIT_RUNTIME
  -sFORCE_FILESYSTEM "-sEXPORTED_RUNTIME_METHODS=['FS','ENV']" -sENVIRONMENT=web
  --js-library ${page_library}
  --preload-file ${native_dir}/sample-data@/sample)

set(page_files index.html page.js)
set(site_files)
foreach(file IN LISTS page_files)
  add_custom_command(OUTPUT ${site}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/${file} ${site}/${file}
    DEPENDS ${PROJECT_SOURCE_DIR}/web/${file} VERBATIM)
  list(APPEND site_files ${site}/${file})
endforeach()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(OUTPUT ${site}/font.bin
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/web/font_bits.py ${QUILLFEN_CONSOLE_FONT} ${site}/font.bin
  DEPENDS ${PROJECT_SOURCE_DIR}/web/font_bits.py ${QUILLFEN_CONSOLE_FONT}
  COMMENT "Converting the console font for the page" VERBATIM)
list(APPEND site_files ${site}/font.bin)
add_custom_target(web ALL DEPENDS quillfen_web ${site_files})

# The page in headless Chromium against the native headless back end (tests/web/browser_test.py);
# it skips, saying why, where there is no chromium.
enable_testing()
add_test(NAME browser
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/web/browser_test.py --site ${site}
          --quillfen ${native_dir}/bin/quillfen --data ${native_dir}/sample-data)
set_tests_properties(browser PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)

# The decimal text of doubles, which Emscripten's libc++ lacks, against the native build's.
add_executable(decimal_text_check ${PROJECT_SOURCE_DIR}/tests/web/decimal_text_check.cpp)
target_include_directories(decimal_text_check PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(decimal_text_check PRIVATE quillfen_platform_text)
target_link_options(decimal_text_check PRIVATE -sENVIRONMENT=node)
set_property(TARGET decimal_text_check PROPERTY CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
add_dependencies(web decimal_text_check)
find_program(NODE node REQUIRED)
# Node 20 loads a wasm file only without its experimental fetch.
add_test(NAME decimal_text COMMAND ${NODE} --no-experimental-fetch $<TARGET_FILE:decimal_text_check>)

# The scan's test of every path this build has (WebAssembly's vectors, the portable loop) against
# a plain reading, under node, with GoogleTest built from Debian's sources of it.
set(gtest_source /usr/src/googletest/googletest)
if(EXISTS ${gtest_source}/src/gtest-all.cc)
  add_library(web_gtest STATIC ${gtest_source}/src/gtest-all.cc ${gtest_source}/src/gtest_main.cc)
  target_include_directories(web_gtest PUBLIC ${gtest_source}/include PRIVATE ${gtest_source})
  target_compile_options(web_gtest PRIVATE -w)
  add_executable(scan_paths_check ${PROJECT_SOURCE_DIR}/tests/query/term_prefilter_test.cpp)
  target_include_directories(scan_paths_check PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(scan_paths_check PRIVATE quillfen_query web_gtest)
  target_link_options(scan_paths_check PRIVATE -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH)
  set_property(TARGET scan_paths_check PROPERTY CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
  add_dependencies(web scan_paths_check)
  add_test(NAME scan_paths COMMAND ${NODE} --no-experimental-fetch $<TARGET_FILE:scan_paths_check>)
endif()
