# The auto-player comes along for the browser test (?bot); it plans with the solver.
file(GLOB solver_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/solver/*.cpp)
add_library(tn_solver STATIC ${solver_sources})
target_include_directories(tn_solver PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tn_solver PUBLIC tn_core tn_engine)
file(GLOB bot_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bot/*.cpp)
file(GLOB web_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/*.cpp)
add_executable(tidynest_web ${web_sources} ${bot_sources})
set_target_properties(tidynest_web PROPERTIES OUTPUT_NAME tidynest SUFFIX .js)
target_link_libraries(tidynest_web PRIVATE tn_boot tn_game tn_consent tn_strings tn_device tn_ads tn_analytics
                                           tn_host tn_sound tn_content tn_platform tn_render tn_audio tn_core
                                           tn_engine tn_base tn_solver)
target_link_options(tidynest_web PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=4194304
  -sEXPORTED_RUNTIME_METHODS=[ccall,cwrap,UTF8ToString,stringToUTF8,lengthBytesUTF8,FS]
  -sEXPORTED_FUNCTIONS=[_main,_malloc,_free,_tn_web_median_frame_ms,_tn_web_take_touches,_tn_web_touches_delivered,_tn_web_touches_waiting,_tn_web_bot_exit,_tn_web_object_active,_tn_web_stored_int,_tn_web_content_arrived,_tn_web_started,_tn_web_native_message]
  -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sASSERTIONS=0
  "SHELL:--preload-file ${TN_WEB_CONTENT}@/content"
  "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/fonts/DejaVuSans.ttf")
# The content of the first download, laid out by scripts/web_content.py from a
# desktop build's content root (its generators are desktop programs).
set(TN_WEB_CONTENT ${TN_WEB_OUT}/content CACHE PATH "The first download's content (scripts/web_content.py)")
if(NOT EXISTS ${TN_WEB_CONTENT}/scenes)
  message(FATAL_ERROR "TN_WEB_CONTENT (${TN_WEB_CONTENT}) holds no content: run scripts/web.sh")
endif()
# Content changes relink the page's data file.
file(GLOB_RECURSE web_content_files CONFIGURE_DEPENDS ${TN_WEB_CONTENT}/*)
set_property(TARGET tidynest_web APPEND PROPERTY LINK_DEPENDS ${web_content_files})

# The page around the game, with the build's files beside it.
add_custom_target(web_page
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/web/index.html ${TN_WEB_OUT}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE_DIR:tidynest_web>/tidynest.js $<TARGET_FILE_DIR:tidynest_web>/tidynest.wasm
          $<TARGET_FILE_DIR:tidynest_web>/tidynest.data ${TN_WEB_OUT}
  DEPENDS tidynest_web)
