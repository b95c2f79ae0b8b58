# The layer rule, checked on every source file of src/:
# - the game (src/state, run, progression, localisation, services, effects) includes the
#   engine's interfaces only: no SDL, GL or epoxy, Bullet, curl, SQLite, cpp-httplib or
#   fribidi header, no platform/{gl,store,net,audio,text} back end, nothing of src/app or the
#   tool scenes, and none of these either through an engine header it includes;
# - the engine (src/platform) includes nothing of the game or the app;
# - src/app wires back ends to the game and may include anything, as may tools/, tests/ and
#   bench/, which are not checked.
# Fails listing each offending include.
#   cmake -DSOURCE_DIR=<tree> -P layers.cmake
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "layers: SOURCE_DIR is not set")
endif()

set(third_party "SDL[^/]*\\.h|SDL2/.*|GL/.*|GLES[0-9]*/.*|EGL/.*|epoxy/.*|bt[A-Za-z0-9_]*\\.h|bullet/.*|Bullet[A-Za-z0-9]*/.*|LinearMath/.*|curl/.*|sqlite3\\.h|httplib\\.h|fribidi(/.*|\\.h)")
set(back_ends "platform/(gl|store|net|audio|text)/.*")
set(game "(state|run|progression|localisation|services|effects)/.*")
set(outside_the_game "(app|scenes)/.*")

# The headers a file includes, by name, in its own order.
function(ld_includes path out)
  file(STRINGS "${path}" lines REGEX "^[ \t]*#[ \t]*include")
  set(names "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
      list(APPEND names "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# What is wrong with the game including `header` directly; empty when nothing.
function(ld_game_include_fault header out)
  set(why "")
  if(header MATCHES "^(${third_party})$")
    set(why "a third-party header outside the platform layer")
  elseif(header MATCHES "^(${back_ends})$")
    set(why "a platform back end outside the platform layer and the app")
  elseif(header MATCHES "^(${outside_the_game})$")
    set(why "the game includes the app or a tool scene")
  endif()
  set(${out} "${why}" PARENT_SCOPE)
endfunction()

# The first forbidden header an engine header brings along, through the engine headers it
# includes in turn ("<header> via a.h > b.h"); empty when none. Remembered per header.
function(ld_engine_header_leak header out)
  string(MAKE_C_IDENTIFIER "${header}" key)
  get_property(known GLOBAL PROPERTY ld_leak_known_${key} SET)
  if(known)
    get_property(leak GLOBAL PROPERTY ld_leak_${key})
    set(${out} "${leak}" PARENT_SCOPE)
    return()
  endif()
  set_property(GLOBAL PROPERTY ld_leak_known_${key} TRUE)  # a cycle ends here
  set_property(GLOBAL PROPERTY ld_leak_${key} "")
  set(leak "")
  if(EXISTS "${SOURCE_DIR}/src/${header}")
    ld_includes("${SOURCE_DIR}/src/${header}" names)
    foreach(name IN LISTS names)
      if(name MATCHES "^(${third_party}|${back_ends})$")
        set(leak "${name} via ${header}")
      elseif(name MATCHES "^platform/")
        ld_engine_header_leak("${name}" inner)
        if(inner)
          string(REPLACE " via " " via ${header} > " leak "${inner}")
        endif()
      endif()
      if(leak)
        break()
      endif()
    endforeach()
  endif()
  set_property(GLOBAL PROPERTY ld_leak_${key} "${leak}")
  set(${out} "${leak}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}"
  "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.hpp" "${SOURCE_DIR}/src/*.cpp" "${SOURCE_DIR}/src/*.cc")
list(SORT files)
set(violations "")
foreach(file IN LISTS files)
  if(file MATCHES "^src/app/")
    continue()
  endif()
  ld_includes("${SOURCE_DIR}/${file}" names)
  foreach(header IN LISTS names)
    set(why "")
    if(file MATCHES "^src/platform/")
      if(header MATCHES "^(${game}|${outside_the_game})$")
        set(why "the engine includes the game or the app")
      endif()
    else()
      ld_game_include_fault("${header}" why)
      if(NOT why AND header MATCHES "^platform/")
        ld_engine_header_leak("${header}" leak)
        if(leak)
          set(why "brings ${leak} into the game")
        endif()
      endif()
    endif()
    if(why)
      list(APPEND violations "${file}: ${header} (${why})")
    endif()
  endforeach()
endforeach()

if(violations)
  list(LENGTH violations count)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "layers: ${count} include(s) break the layer rule:\n  ${text}")
endif()
list(LENGTH files checked)
message(STATUS "layers: ${checked} files keep the layer rule")
