# Inputs that fuzzing found: the glTF loader's cases need the loader itself.
if(TARGET vexa_gltf_loader)
  target_link_libraries(tests_fuzzfindings PRIVATE vexa_gltf_loader)
endif()
