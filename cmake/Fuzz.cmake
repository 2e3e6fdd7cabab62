# The project's one fuzz build (docs/development.md, "Fuzzing").
#
# Every fuzz target is one file fuzz/<name>.cpp defining LLVMFuzzerTestOneInput, and one line of
# fuzz/CMakeLists.txt:
#     tessaly_fuzz_target(<name> <ctest name> <seed corpus folder> <sources below src/>...)
# naming the program's sources the entry reaches (app/Log.cpp and the platform library come with
# every target). A target holds only the parsers it fuzzes, so the fuzz build stays small and any
# part of the program that one compiler does not take cannot stop it.
# In every build, with any compiler, the entry is linked with fuzz/ReplayMain.cpp into
# replay_<name>, and the ctest <ctest name> runs it over the seed corpus. With TESSALY_FUZZ on and
# clang as the compiler, everything built is instrumented for libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer, and fuzz_<name> is the libFuzzer program (scripts/fuzz runs it).

option(TESSALY_FUZZ "Build the fuzz targets with clang: libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer" OFF)

set(TESSALY_FUZZING OFF)
if(TESSALY_FUZZ)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(TESSALY_FUZZING ON)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                        -fsanitize=fuzzer-no-link -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
  else()
    message(WARNING "TESSALY_FUZZ needs clang as the compiler (scripts/fuzz configures one); "
                    "only the seed-corpus replays are built")
  endif()
endif()

set_property(GLOBAL PROPERTY TESSALY_FUZZ_TARGETS "")

# The log every target and replay holds, compiled once for all of them.
if(TESSALY_BUILD_TESTS OR TESSALY_FUZZING)
  add_library(tessaly_fuzz_log OBJECT ${PROJECT_SOURCE_DIR}/src/app/Log.cpp)
  tessaly_target_defaults(tessaly_fuzz_log BATCH)
  target_link_libraries(tessaly_fuzz_log PUBLIC tessaly_platform)
  set_target_properties(tessaly_fuzz_log PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
endif()

# The replays' entry point, compiled once. It stays out of unity groups: its weak reference to
# LLVMFuzzerInitialize must not meet a target's definition of it in one translation unit.
if(TESSALY_BUILD_TESTS)
  add_library(tessaly_fuzz_replay_main OBJECT ${PROJECT_SOURCE_DIR}/fuzz/ReplayMain.cpp)
  set_target_properties(tessaly_fuzz_replay_main PROPERTIES UNITY_BUILD OFF)
  target_compile_options(tessaly_fuzz_replay_main PRIVATE ${TESSALY_WARNINGS})
endif()

function(tessaly_fuzz_target name test corpus)
  set(sources ${PROJECT_SOURCE_DIR}/fuzz/${name}.cpp)
  foreach(source ${ARGN})
    list(APPEND sources ${PROJECT_SOURCE_DIR}/src/${source})
  endforeach()
  set(corpus_dir ${PROJECT_SOURCE_DIR}/${corpus})
  if(NOT IS_DIRECTORY ${corpus_dir})
    message(FATAL_ERROR "fuzz target ${name}: no seed corpus folder ${corpus}")
  endif()

  if(TESSALY_BUILD_TESTS)
    add_executable(replay_${name} ${sources})
    tessaly_target_defaults(replay_${name} BATCH)
    target_link_libraries(replay_${name} PRIVATE tessaly_platform tessaly_fuzz_log tessaly_fuzz_replay_main)
    set_target_properties(replay_${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    add_test(NAME ${test} COMMAND replay_${name} ${corpus_dir})
    set_tests_properties(${test} PROPERTIES TIMEOUT 120)
  endif()

  if(TESSALY_FUZZING)
    add_executable(fuzz_${name} ${sources})
    tessaly_target_defaults(fuzz_${name} BATCH)
    target_link_libraries(fuzz_${name} PRIVATE tessaly_platform tessaly_fuzz_log)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(fuzz_${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  endif()
  set_property(GLOBAL APPEND PROPERTY TESSALY_FUZZ_TARGETS "${name} ${corpus_dir}")
endfunction()

# scripts/fuzz reads the targets and their corpora from this file of the build folder.
function(tessaly_fuzz_write_target_list)
  get_property(targets GLOBAL PROPERTY TESSALY_FUZZ_TARGETS)
  string(REPLACE ";" "\n" text "${targets}")
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/fuzz-targets.txt CONTENT "${text}\n")
endfunction()
