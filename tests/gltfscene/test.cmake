# The scene library as a host links it: its public header and nothing else
# of the viewer.
target_link_libraries(tests_gltfscene PRIVATE VexaGltfScene)
target_compile_definitions(tests_gltfscene PRIVATE VEXA_REALFILES_DIR="${VEXA_TEST_DATA_DIR}/realfiles"
  VEXA_REALTILES_DIR="${VEXA_TEST_DATA_DIR}/realtiles"
  VEXA_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples")
