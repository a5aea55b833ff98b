# The browser backend and executable, included by src/CMakeLists.txt in emscripten builds.
# The link makes stenwald.js + stenwald.wasm (a .js output: the page around it is our own,
# src/platform/web/site/index.html); tools/web/make_site.py puts them, the page, the service
# worker, the web app manifest, the fonts and the assets into one static folder.
stenwald_glob(WEB_SOURCES platform/web)
stenwald_library(stenwald_web ${WEB_SOURCES})
target_include_directories(stenwald_web PUBLIC ${STENWALD_INCLUDE_ROOTS}/web)
target_link_libraries(stenwald_web PUBLIC stenwald_platform)

add_executable(stenwald_web_app web_main.cpp)
target_link_libraries(stenwald_web_app PRIVATE stenwald_app stenwald_web)
set_target_properties(stenwald_web_app PROPERTIES OUTPUT_NAME stenwald SUFFIX ".js")
target_link_options(stenwald_web_app PRIVATE
  -fexceptions
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  # The page starts the app itself once the fonts, the picture sizes and the documents are
  # in; main() only returns.
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_sw_web_start,_sw_web_frame,_sw_web_pointer,_sw_web_key,_sw_web_resize,_sw_web_dump,_sw_web_alert_answer,_sw_web_input_event,_sw_web_http_reply,_sw_web_location,_sw_web_page_error,_sw_web_probe_result,_sw_web_offline_status
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString,stringToUTF8,lengthBytesUTF8
  --js-library ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/web_library.js)
set_property(TARGET stenwald_web_app APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/web_library.js)
