# Shared build settings of the project's targets.

# Unity builds: a target compiles its .cpp files in groups, each group one translation unit that
# includes its files one after the other, so the headers they share (Qt above all) are read once
# per group instead of once per file. A file's group follows from a hash of its file name alone:
# adding a file never moves another file to another group, and a file moved to another folder of
# the same target keeps its group. The number of groups is the smallest power of two that keeps
# the groups at TESSALY_UNITY_BATCH_SIZE files or fewer on average; when a target grows past that,
# the count doubles, which only splits groups. Larger groups build faster (each translation unit
# repeats the work of its headers and their templates) but rebuild more after an edit.
# File-local names (anonymous namespaces, statics) of the files of one group share a scope, so
# they need names of their own (docs/development.md, "Building").
option(TESSALY_UNITY "Compile each target's sources in groups (unity build)" ON)
set(TESSALY_UNITY_BATCH_SIZE 16 CACHE STRING "Source files per unity group (an upper bound of the average)")
if(TESSALY_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${TESSALY_UNITY_BATCH_SIZE})
endif()

# Files, by name, that cannot share a translation unit with any other and are compiled alone.
# LineSpeed.cpp: the kernel's termios record it needs cannot meet the C library's <termios.h>.
set(TESSALY_UNITY_ALONE LineSpeed.cpp)

# Gives each .cpp file of the target its group (or, with BATCH, only keeps the files above alone
# and leaves the rest in CMake's plain batches).
function(tessaly_unity_groups target)
  cmake_parse_arguments(U "BATCH" "" "" ${ARGN})
  if(NOT TESSALY_UNITY)
    return()
  endif()
  get_target_property(srcs ${target} SOURCES)
  set(files)
  foreach(f ${srcs})
    get_filename_component(name ${f} NAME)
    if(name IN_LIST TESSALY_UNITY_ALONE)
      set_source_files_properties(${f} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
    get_source_file_property(skip ${f} SKIP_UNITY_BUILD_INCLUSION)
    get_source_file_property(generated ${f} GENERATED)
    if(f MATCHES "\\.cpp$" AND NOT skip AND NOT generated)
      list(APPEND files ${f})
    endif()
  endforeach()
  if(U_BATCH)
    return()
  endif()
  list(LENGTH files n)
  math(EXPR needed "(${n} + ${TESSALY_UNITY_BATCH_SIZE} - 1) / ${TESSALY_UNITY_BATCH_SIZE}")
  set(groups 1)
  while(groups LESS needed)
    math(EXPR groups "${groups} * 2")
  endwhile()
  foreach(f ${files})
    get_filename_component(name ${f} NAME)
    string(MD5 hash ${name})
    string(SUBSTRING ${hash} 0 7 hash)
    math(EXPR group "0x${hash} % ${groups}")
    set_source_files_properties(${f} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${group})
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
endfunction()

set(TESSALY_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
if(TESSALY_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC takes every .cpp a unity group includes for a header, and warns of each test class built
  # on a fixture of an anonymous namespace: a warning for headers, harmless in a .cpp file.
  list(APPEND TESSALY_WARNINGS -Wno-subobject-linkage)
endif()

# The Qt headers every room includes; precompiled once per target.
set(TESSALY_PCH_HEADERS
  <QtCore/QString> <QtCore/QByteArray> <QtCore/QList> <QtCore/QMap> <QtCore/QObject>
  <QtCore/QFile> <QtCore/QDir> <QtCore/QDebug>
  <vector> <string> <map> <memory> <mutex> <functional>)
set(TESSALY_PCH_WIDGETS
  <QtGui/QPainter> <QtGui/QImage> <QtWidgets/QWidget> <QtWidgets/QDialog>)

# Warnings, include path and unity groups of a target; call it once its sources are given. BATCH
# leaves the target in plain batches (the fuzz replays, which share sources between targets).
function(tessaly_target_defaults target)
  cmake_parse_arguments(D "BATCH" "" "" ${ARGN})
  target_compile_options(${target} PRIVATE ${TESSALY_WARNINGS})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  if(D_BATCH)
    tessaly_unity_groups(${target} BATCH)
  else()
    tessaly_unity_groups(${target})
  endif()
endfunction()

function(tessaly_pch target)
  cmake_parse_arguments(P "WIDGETS" "" "" ${ARGN})
  if(P_WIDGETS)
    target_precompile_headers(${target} PRIVATE ${TESSALY_PCH_HEADERS} ${TESSALY_PCH_WIDGETS})
  else()
    target_precompile_headers(${target} PRIVATE ${TESSALY_PCH_HEADERS})
  endif()
endfunction()

# moc's unit of a target whose classes need no moc (the test programs, the benchmarks) is empty:
# it is compiled without the target's precompiled header, which would cost more than the file.
function(tessaly_light_moc_unit target)
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
    TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# Sources of a folder (recursively), so adding a file needs no CMake edit.
function(tessaly_glob out)
  set(files)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${dir}/*.cpp ${dir}/*.h ${dir}/*.ui ${dir}/*.qrc)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Qt's moc step (with Ninja) does not notice sources added to a target after its first run, so
# an incremental build after new Q_OBJECT classes arrived would fail to link. Make the step depend
# on a file listing the target's sources, rewritten only when that list changes.
function(tessaly_autogen_tracks_sources target)
  get_target_property(srcs ${target} SOURCES)
  list(SORT srcs)
  string(REPLACE ";" "\n" text "${srcs}")
  set(listfile ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
  set(previous "")
  if(EXISTS ${listfile})
    file(READ ${listfile} previous)
  endif()
  if(NOT previous STREQUAL "${text}\n")
    # Ninja may take the dependency below as order-only; dropping the step's stamp makes
    # the next build run moc again whatever the generator does with it.
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
  file(CONFIGURE OUTPUT ${listfile} CONTENT "${text}\n")
  set_property(TARGET ${target} APPEND PROPERTY AUTOGEN_TARGET_DEPENDS ${listfile})
endfunction()

# scripts/test --sanitize: every target built with AddressSanitizer and UndefinedBehaviorSanitizer;
# undefined behaviour stops the program like a memory fault does.
option(TESSALY_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(TESSALY_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# scripts/test --tsan: every target built with ThreadSanitizer, for the code whose workers share
# state with the user-interface thread. It cannot be combined with TESSALY_SANITIZE.
option(TESSALY_SANITIZE_THREAD "Build with ThreadSanitizer" OFF)
if(TESSALY_SANITIZE_THREAD)
  if(TESSALY_SANITIZE)
    message(FATAL_ERROR "TESSALY_SANITIZE_THREAD and TESSALY_SANITIZE cannot be used together")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# The programs the build runs to draw pictures are tools, not what the tests examine: under
# ThreadSanitizer they would report the threads of Qt's own, uninstrumented painting and stop the
# build, so they are built without it.
function(tessaly_build_tool target)
  if(TESSALY_SANITIZE_THREAD)
    target_compile_options(${target} PRIVATE -fno-sanitize=thread)
    target_link_options(${target} PRIVATE -fno-sanitize=thread)
  endif()
endfunction()
