# The few kinds of target in this project. Each takes the sources of its own folder.

# Adds every subfolder of `parent` that has a CMakeLists.txt.
function(norvessa_add_folders parent)
  file(GLOB lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${parent}/*/CMakeLists.txt)
  foreach(list IN LISTS lists)
    get_filename_component(folder ${list} DIRECTORY)
    add_subdirectory(${folder})
  endforeach()
endfunction()

# Installed, programs find the libraries through their RPATH: the four public ones in lib/, the suite's own
# in lib/norvessa/, which no program outside the suite links.
set(CMAKE_INSTALL_RPATH "$ORIGIN/../lib;$ORIGIN/../lib/norvessa")

# The pkg-config file of a public library, written when it is installed: it names the prefix that it is
# installed to as an absolute path, and links with a RUNPATH to it, so that a program built with it starts from
# anywhere.
function(norvessa_install_pkgconfig name description)
  set(NV_INSTALL_PREFIX "@NV_INSTALL_PREFIX@") # filled in at install time
  configure_file(${PROJECT_SOURCE_DIR}/cmake/library.pc.in ${PROJECT_BINARY_DIR}/pkgconfig/${name}.pc.in @ONLY)
  # Written straight to its place, since installs into several prefixes may run at once.
  install(CODE "
    get_filename_component(NV_INSTALL_PREFIX \"\${CMAKE_INSTALL_PREFIX}\" ABSOLUTE)
    set(target \"\${NV_INSTALL_PREFIX}/lib/pkgconfig/${name}.pc\")
    message(STATUS \"Installing: \$ENV{DESTDIR}\${target}\")
    configure_file(\"${PROJECT_BINARY_DIR}/pkgconfig/${name}.pc.in\" \"\$ENV{DESTDIR}\${target}\" @ONLY)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${target}\")")
endfunction()

# norvessa_library(name [PUBLIC_HEADER description] [USES public...] [PRIVATE private...] [SOURCES files...])
# The shared object lib<name>.so, from SOURCES or else from every .cpp file of the folder. With
# PUBLIC_HEADER it is one of the libraries for programs outside the suite: <name>.h of the folder is
# installed as include/norvessa/<name>.h, with lib/pkgconfig/<name>.pc.
function(norvessa_library name)
  cmake_parse_arguments(arg "" "PUBLIC_HEADER" "USES;PRIVATE;SOURCES" ${ARGN})
  if(NOT arg_SOURCES)
    file(GLOB arg_SOURCES CONFIGURE_DEPENDS *.cpp)
  endif()
  add_library(${name} SHARED ${arg_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${arg_USES} PRIVATE ${arg_PRIVATE})
  if(arg_PUBLIC_HEADER)
    set_target_properties(${name} PROPERTIES INSTALL_RPATH "$ORIGIN/norvessa")
    install(TARGETS ${name} LIBRARY DESTINATION lib)
    install(FILES ${name}.h DESTINATION include/norvessa)
    norvessa_install_pkgconfig(${name} "${arg_PUBLIC_HEADER}")
  else()
    set_target_properties(${name} PROPERTIES INSTALL_RPATH "$ORIGIN;$ORIGIN/..")
    install(TARGETS ${name} LIBRARY DESTINATION lib/norvessa)
  endif()
endfunction()

# norvessa_test(name libraries...): one GoogleTest program from every .cpp file of the folder.
function(norvessa_test name)
  file(GLOB sources CONFIGURE_DEPENDS *.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE nv_test_support GTest::gtest_main ${ARGN})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests/bin)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# norvessa_bench(name libraries...): build/bench/<name> from <name>.cpp.
function(norvessa_bench name)
  add_executable(${name} ${name}.cpp)
  target_link_libraries(${name} PRIVATE nv_test_support benchmark::benchmark_main ${ARGN})
endfunction()

# norvessa_fuzzer(name libraries...): <name>.cpp defines LLVMFuzzerTestOneInput. With NORVESSA_FUZZ it
# becomes a libFuzzer program; otherwise a test that replays the inputs kept in corpus/<name>.
function(norvessa_fuzzer name)
  add_executable(${name} ${name}.cpp)
  target_link_libraries(${name} PRIVATE nv_test_support ${ARGN})
  if(NORVESSA_FUZZ)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_sources(${name} PRIVATE replay_main.cpp)
    add_test(NAME Replay.${name} COMMAND ${name} ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
  endif()
endfunction()
