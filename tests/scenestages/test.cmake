# The viewer's stages run in this process on the viewer's own host engine,
# so the harness (whose main starts a root of its own) stays out.
file(GLOB scenestage_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/test_*.cpp)
add_executable(tests_scenestages ${scenestage_sources})
target_link_libraries(tests_scenestages PRIVATE vexa_gltf_view_stages GTest::gtest GTest::gtest_main)
target_compile_definitions(tests_scenestages PRIVATE VEXA_TEST_DATA_DIR="${VEXA_TEST_DATA_DIR}"
  VEXA_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples")
add_test(NAME scenestages COMMAND tests_scenestages --gtest_brief=1)
set_tests_properties(scenestages PROPERTIES WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} TIMEOUT 300)
