# Checks the includes of one library's files against the folders it may include, and fails with the
# file and line of the first include that breaks a layer. Every source includes by repo-root paths
# ("core/...", "shell/..."), so include directories alone cannot forbid a header: this step does.
#
# cmake -DROOT=<repo> -DFILES=<a|b|...> -DALLOW=<regex|regex|...> [-DSDL=<regex>] -DSTAMP=<file>
#       -P check_includes.cmake
# An include is the project's when its first folder is one of the repo's top-level code folders; it
# must then match one of ALLOW (regexes on the repo-root path). An SDL header (SDL.h, SDL_*.h,
# SDL2/...) is allowed only in the files whose repo-root path matches SDL. Other includes (the
# standard library, other libraries) pass.
cmake_minimum_required(VERSION 3.20)
set(project_folders "platform|shell|core|tables|simulators|eights|app|tests|bench")
string(REPLACE "|" ";" files "${FILES}")
string(REPLACE "|" ";" allow "${ALLOW}")

set(faults "")
foreach(f IN LISTS files)
  file(RELATIVE_PATH rel "${ROOT}" "${f}")
  file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
      continue()
    endif()
    set(inc "${CMAKE_MATCH_1}")
    set(why "")
    if(inc MATCHES "^(SDL2/|SDL[_.])")
      if(NOT SDL OR NOT rel MATCHES "${SDL}")
        set(why "SDL is included only in platform/ and app/main.cpp")
      endif()
    elseif(inc MATCHES "^(${project_folders})/")
      set(ok FALSE)
      foreach(a IN LISTS allow)
        if(inc MATCHES "${a}")
          set(ok TRUE)
          break()
        endif()
      endforeach()
      if(NOT ok)
        string(REPLACE "[^/]+$" "*.h" allowed "${allow}")
        string(REPLACE "^" "" allowed "${allowed}")
        string(REPLACE ";" ", " allowed "${allowed}")
        set(why "this library may include only ${allowed}")
      endif()
    endif()
    if(why)
      # The line number, counted only for a fault.
      file(READ "${f}" text)
      string(FIND "${text}" "${line}" at)
      string(SUBSTRING "${text}" 0 ${at} before)
      string(REGEX MATCHALL "\n" breaks "${before}")
      list(LENGTH breaks n)
      math(EXPR n "${n} + 1")
      string(APPEND faults "${rel}:${n}: error: forbidden include <${inc}>: ${why}\n")
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes across the layers:\n${faults}")
endif()
file(WRITE "${STAMP}" "")
