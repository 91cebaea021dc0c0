# The loader's own tests link it directly; the rest of this folder's tests
# run the viewer program.
target_link_libraries(tests_viewer PRIVATE vexa_gltf_loader)
target_include_directories(tests_viewer PRIVATE ${CMAKE_CURRENT_LIST_DIR})
