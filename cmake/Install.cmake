include(CMakePackageConfigHelpers)

# Installed, the libraries find each other beside themselves.
# The host session, and the scene library where the viewer's stages are
# built, go with them.
set(VEXA_INSTALLED_LIBRARIES VexaOgreAppGLTF VexaMultiSys vexa_host_session)
if(TARGET VexaGltfScene)
  list(APPEND VEXA_INSTALLED_LIBRARIES VexaGltfScene)
endif()
set_target_properties(${VEXA_INSTALLED_LIBRARIES} PROPERTIES INSTALL_RPATH "$ORIGIN")

install(TARGETS ${VEXA_INSTALLED_LIBRARIES} EXPORT VexaOgreAppGLTFTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# The public headers, the platform types they use included, as they lie in
# include/.
install(DIRECTORY include/VexaOgreAppGLTF/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/VexaOgreAppGLTF
  FILES_MATCHING PATTERN "*.h")
install(FILES host/VexaMultiSys/VexaMultiSys.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/VexaMultiSys)
install(FILES host/session/HostSession.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/VexaHostSession)
if(TARGET VexaGltfScene)
  install(DIRECTORY include/VexaGltfScene/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/VexaGltfScene
    FILES_MATCHING PATTERN "*.h")
endif()

install(EXPORT VexaOgreAppGLTFTargets NAMESPACE Vexa::
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/VexaOgreAppGLTF)
configure_package_config_file(cmake/VexaOgreAppGLTFConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/VexaOgreAppGLTFConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/VexaOgreAppGLTF)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/VexaOgreAppGLTFConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/VexaOgreAppGLTFConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/VexaOgreAppGLTFConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/VexaOgreAppGLTF)

# The pkg-config file finds the prefix from where it lies, so that it is
# right for any --prefix given at install time (and after a move).
set(VEXA_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH VEXA_PC_UP /vexa-prefix/${VEXA_PC_DIR} /vexa-prefix)
string(REGEX REPLACE "/$" "" VEXA_PC_UP "${VEXA_PC_UP}")
set(VEXA_PC_PREFIX "\${pcfiledir}/${VEXA_PC_UP}")
foreach(dir LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    set(VEXA_PC_${dir} "${CMAKE_INSTALL_${dir}}")
  else()
    set(VEXA_PC_${dir} "\${prefix}/${CMAKE_INSTALL_${dir}}")
  endif()
endforeach()
configure_file(cmake/VexaOgreAppGLTF.pc.in ${CMAKE_CURRENT_BINARY_DIR}/VexaOgreAppGLTF.pc @ONLY)
configure_file(cmake/VexaHostSession.pc.in ${CMAKE_CURRENT_BINARY_DIR}/VexaHostSession.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/VexaOgreAppGLTF.pc ${CMAKE_CURRENT_BINARY_DIR}/VexaHostSession.pc
  DESTINATION ${VEXA_PC_DIR})
if(TARGET VexaGltfScene)
  configure_file(cmake/VexaGltfScene.pc.in ${CMAKE_CURRENT_BINARY_DIR}/VexaGltfScene.pc @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/VexaGltfScene.pc DESTINATION ${VEXA_PC_DIR})
endif()
