# Proves layers.cmake: a small tree with one include per file, each case saying whether the
# check must name that file. Fails on a violation missed or a lawful include flagged.
#   cmake -DCHECK=<layers.cmake> -DWORK_DIR=<scratch folder> -P layers_selftest.cmake
if(NOT CHECK OR NOT WORK_DIR)
  message(FATAL_ERROR "layers_selftest: CHECK and WORK_DIR must be set")
endif()

# file | its include line | flagged?
set(cases
  "src/run/Sdl.cpp|#include <SDL.h>|yes"
  "src/state/Ttf.h|#include <SDL2/SDL_ttf.h>|yes"
  "src/services/Mixer.cpp|#include \"SDL_mixer.h\"|yes"
  "src/effects/Epoxy.cpp|#include <epoxy/gl.h>|yes"
  "src/localisation/Gl.cpp|#include <GL/gl.h>|yes"
  "src/progression/Gles.cpp|#  include <GLES3/gl3.h>|yes"
  "src/run/Bullet.cpp|#include <btBulletDynamicsCommon.h>|yes"
  "src/run/BulletShape.cpp|#include <BulletCollision/CollisionShapes/btBoxShape.h>|yes"
  "src/run/BulletMath.cpp|#include <LinearMath/btVector3.h>|yes"
  "src/progression/Curl.cpp|#include <curl/curl.h>|yes"
  "src/state/Sqlite.cpp|#include <sqlite3.h>|yes"
  "src/services/Http.cpp|#include <httplib.h>|yes"
  "src/localisation/Bidi.cpp|#include <fribidi.h>|yes"
  "src/localisation/Bidi2.cpp|#include <fribidi/fribidi.h>|yes"
  "src/run/GlBackEnd.cpp|#include \"platform/gl/GlRenderer.h\"|yes"
  "src/state/StoreBackEnd.cpp|#include \"platform/store/SqliteKeyValueStore.h\"|yes"
  "src/services/NetBackEnd.cpp|#include \"platform/net/CurlHttpClient.h\"|yes"
  "src/run/AudioBackEnd.cpp|#include \"platform/audio/SdlAudio.h\"|yes"
  "src/localisation/TextBackEnd.cpp|#include \"platform/text/BidiRuns.h\"|yes"
  "src/run/App.cpp|#include \"app/GameApp.h\"|yes"
  "src/run/ToolScene.cpp|#include \"scenes/DemoScene.h\"|yes"
  "src/platform/core/Game.cpp|#include \"run/HeroController.h\"|yes"
  "src/platform/anim/Effects.h|#include \"effects/ParticlePresets.h\"|yes"
  "src/platform/sdk/Hub.cpp|#include \"services/PluginManager.h\"|yes"
  "src/run/Leak.cpp|#include \"platform/core/Leaky.h\"|yes"
  "src/run/DeepLeak.cpp|#include \"platform/ui/Wrapper.h\"|yes"
  "src/platform/core/Leaky.h|#include <SDL.h>|no"
  "src/platform/ui/Wrapper.h|#include \"platform/core/Leaky.h\"|no"
  "src/platform/gl/GlThing.cpp|#include <epoxy/gl.h>|no"
  "src/platform/physics/Impl.h|#include <btBulletDynamicsCommon.h>|no"
  "src/app/Window.cpp|#include <SDL.h>|no"
  "src/app/Store.cpp|#include \"platform/store/SqliteKeyValueStore.h\"|no"
  "src/run/Engine.cpp|#include \"platform/physics/Physics.h\"|no"
  "src/services/Seam.cpp|#include \"platform/sdk/NativeLayer.h\"|no"
  "src/run/Glm.cpp|#include <glm/glm.hpp>|no"
  "src/state/Json.cpp|#include <nlohmann/json.hpp>|no"
  "src/run/Game.cpp|#include \"run/HeroController.h\"|no"
  "src/run/Comment.cpp|// #include <SDL.h> was here once|no"
  "tests/Server.cpp|#include <httplib.h>|no"
  "tools/Tool.cpp|#include <SDL.h>|no"
  "bench/Bench.cpp|#include \"platform/gl/GlRenderer.h\"|no"
)

set(tree "${WORK_DIR}/tree")
file(REMOVE_RECURSE "${tree}")
file(WRITE "${tree}/src/platform/physics/Physics.h" "#pragma once\n#include <vector>\n")
file(WRITE "${tree}/src/platform/sdk/NativeLayer.h" "#pragma once\n#include \"platform/core/Log.h\"\n")
file(WRITE "${tree}/src/platform/core/Log.h" "#pragma once\n")
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 path)
  list(GET parts 1 line)
  file(WRITE "${tree}/${path}" "// fixture\n${line}\nint fixture;\n")
endforeach()

execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${tree} -P "${CHECK}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "layers_selftest: the check passed a tree full of violations:\n${out}${err}")
endif()
set(wrong "")
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 path)
  list(GET parts 2 flagged)
  string(FIND "${err}" "  ${path}: " at)
  if(flagged STREQUAL "yes" AND at EQUAL -1)
    list(APPEND wrong "missed: ${c}")
  elseif(flagged STREQUAL "no" AND NOT at EQUAL -1)
    list(APPEND wrong "flagged: ${c}")
  endif()
endforeach()
file(REMOVE_RECURSE "${tree}")
if(wrong)
  list(JOIN wrong "\n  " text)
  message(FATAL_ERROR "layers_selftest:\n  ${text}\nThe check said:\n${err}")
endif()
message(STATUS "layers_selftest: every case as expected")
