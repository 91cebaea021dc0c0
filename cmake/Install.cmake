include(CMakePackageConfigHelpers)

# Installed, the libraries find each other beside themselves.
set_target_properties(VexaOgreAppGLTF VexaMultiSys PROPERTIES INSTALL_RPATH "$ORIGIN")

install(TARGETS VexaOgreAppGLTF VexaMultiSys EXPORT VexaOgreAppGLTFTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# The public headers, the platform types they use included, as they lie in
# include/.
install(DIRECTORY include/VexaOgreAppGLTF/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/VexaOgreAppGLTF
  FILES_MATCHING PATTERN "*.h")
install(FILES host/VexaMultiSys/VexaMultiSys.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/VexaMultiSys)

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
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/VexaOgreAppGLTF.pc DESTINATION ${VEXA_PC_DIR})
