# The loader's own tests link it directly; the golden-image and bad-input
# tests run the viewer program and the example generator.
target_link_libraries(tests_viewer PRIVATE vexa_gltf_prepare vexa_tiles vexa_camera_path)
target_include_directories(tests_viewer PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(tests_viewer PRIVATE
  VEXA_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples"
  VEXA_EXAMPLES_GENERATOR="$<TARGET_FILE:vexa-gltf-examples>"
  VEXA_GOLDEN_DIR="${VEXA_TEST_DATA_DIR}/golden"
  VEXA_REALFILES_DIR="${VEXA_TEST_DATA_DIR}/realfiles"
  VEXA_REALFILES2_DIR="${VEXA_TEST_DATA_DIR}/realfiles2"
  VEXA_CITY_SERVER_SCRIPT="${PROJECT_SOURCE_DIR}/tools/serve-city.py")
add_dependencies(tests_viewer vexa-gltf-examples)
if(TARGET vexa-gltf-view)
  target_compile_definitions(tests_viewer PRIVATE VEXA_VIEWER_PATH="$<TARGET_FILE:vexa-gltf-view>")
  add_dependencies(tests_viewer vexa-gltf-view)
endif()

# A bare host session, started where the engine cannot start.
add_executable(vexa-session-start-check ${CMAKE_CURRENT_LIST_DIR}/session_start_check.cpp)
target_link_libraries(vexa-session-start-check PRIVATE vexa_host_session)
target_compile_definitions(tests_viewer PRIVATE VEXA_SESSION_START_CHECK="$<TARGET_FILE:vexa-session-start-check>")
add_dependencies(tests_viewer vexa-session-start-check)

# The first-use checks write huge images row by row.
find_package(ZLIB REQUIRED)
target_link_libraries(tests_viewer PRIVATE ZLIB::ZLIB)

# The window tests read the window's picture from the X server, as any
# program on the display sees it.
find_package(X11 REQUIRED)
target_link_libraries(tests_viewer PRIVATE X11::X11)
