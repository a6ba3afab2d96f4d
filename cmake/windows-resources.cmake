# The Windows program's resources: its version information (what the
# Properties page in Explorer shows) and its application manifest, made
# with windres from packaging/windows/.
enable_language(RC)

set(NETOMIRU_FILE_VERSION_DOTS ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
string(REPLACE "." "," NETOMIRU_FILE_VERSION_COMMAS ${NETOMIRU_FILE_VERSION_DOTS})
set(NETOMIRU_MANIFEST ${CMAKE_BINARY_DIR}/windows/netomiru.manifest)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/netomiru.manifest.in ${NETOMIRU_MANIFEST} @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/netomiru.rc.in ${CMAKE_BINARY_DIR}/windows/netomiru.rc @ONLY)
set_source_files_properties(${CMAKE_BINARY_DIR}/windows/netomiru.rc TARGET_DIRECTORY netomiru PROPERTIES OBJECT_DEPENDS ${NETOMIRU_MANIFEST})
target_sources(netomiru PRIVATE ${CMAKE_BINARY_DIR}/windows/netomiru.rc)
