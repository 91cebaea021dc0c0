# The same program once more with FreeImage's codec loaded beside the stb
# codec, so that decoding is shown with both codec sets.
add_test(NAME textures_freeimage COMMAND tests_textures --gtest_brief=1)
set_tests_properties(textures_freeimage PROPERTIES
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} TIMEOUT 900 ENVIRONMENT VEXA_TEST_FREEIMAGE=1)
