add_executable(tidynest_web ${CMAKE_CURRENT_SOURCE_DIR}/web/web_main.cpp ${CMAKE_CURRENT_SOURCE_DIR}/web/web_host.cpp)
set_target_properties(tidynest_web PROPERTIES OUTPUT_NAME tidynest SUFFIX .js)
target_link_libraries(tidynest_web PRIVATE tn_boot tn_game tn_consent tn_strings tn_device tn_ads tn_analytics
                                           tn_host tn_sound tn_content tn_platform tn_render tn_audio tn_core
                                           tn_engine tn_base)
target_link_options(tidynest_web PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sSTACK_SIZE=1048576
  -sEXPORTED_RUNTIME_METHODS=[ccall]
  -sEXPORTED_FUNCTIONS=[_main,_tn_web_median_frame_ms]
  -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sASSERTIONS=0
  --preload-file ${TN_ASSETS_DIR}@/content
  --preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/fonts/DejaVuSans.ttf)
add_dependencies(tidynest_web assets)

# The page around the game, with the build's files beside it.
add_custom_target(web_page
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/web/index.html ${TN_WEB_OUT}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE_DIR:tidynest_web>/tidynest.js $<TARGET_FILE_DIR:tidynest_web>/tidynest.wasm
          $<TARGET_FILE_DIR:tidynest_web>/tidynest.data ${TN_WEB_OUT}
  DEPENDS tidynest_web)
