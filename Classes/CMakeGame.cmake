# The game library: every source of Classes/block except the pure rules (qv_rules, qv_economy).
file(GLOB_RECURSE game_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/block/*.cpp)
list(FILTER game_srcs EXCLUDE REGEX "/block/puzzle/rules/|/block/economy/")
if(game_srcs)
  add_library(qv_game STATIC ${game_srcs})
  target_include_directories(qv_game PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(qv_game PUBLIC qv_rules qv_economy qv_core qv_platform qv_storage qv_audio)
  # The Facebook plug-in's answers are JSON.
  target_link_libraries(qv_game PUBLIC nlohmann_json::nlohmann_json)
  foreach(opt qv_render qv_ui qv_layout qv_net)
    if(TARGET ${opt})
      target_link_libraries(qv_game PUBLIC ${opt})
    endif()
  endforeach()
  # The SDK bridge (sdk/JniHelper, JniSdkBackend) compiles against jni.h: only the header;
  # the VM comes from whoever loads the library and nothing links libjvm. QV_HAVE_JNI says
  # which bridge is built; without QV_JNI it is the one that finds no Java, and there is no
  # phone library.
  if(QV_JNI)
    target_include_directories(qv_game PUBLIC ${JNI_INCLUDE_DIRS})
    target_compile_definitions(qv_game PUBLIC QV_HAVE_JNI=1)
  else()
    target_compile_definitions(qv_game PUBLIC QV_HAVE_JNI=0)
  endif()
endif()
