# Shared build settings of the project's targets.

set(TESSALY_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)

# The Qt headers every room includes; precompiled once per target.
set(TESSALY_PCH_HEADERS
  <QtCore/QString> <QtCore/QByteArray> <QtCore/QList> <QtCore/QMap> <QtCore/QObject>
  <QtCore/QFile> <QtCore/QDir> <QtCore/QDebug>
  <vector> <string> <map> <memory> <mutex> <functional>)
set(TESSALY_PCH_WIDGETS
  <QtGui/QPainter> <QtGui/QImage> <QtWidgets/QWidget> <QtWidgets/QDialog>)

function(tessaly_target_defaults target)
  target_compile_options(${target} PRIVATE ${TESSALY_WARNINGS})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()

function(tessaly_pch target)
  cmake_parse_arguments(P "WIDGETS" "" "" ${ARGN})
  if(P_WIDGETS)
    target_precompile_headers(${target} PRIVATE ${TESSALY_PCH_HEADERS} ${TESSALY_PCH_WIDGETS})
  else()
    target_precompile_headers(${target} PRIVATE ${TESSALY_PCH_HEADERS})
  endif()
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
