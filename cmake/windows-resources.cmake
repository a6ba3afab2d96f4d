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

# The oldest Windows that has every function the program calls: Vista (6.0),
# for CompareStringOrdinal and GetThreadId, and GetTickCount64 in the C++
# runtime. An older system then refuses the program at once instead of
# failing on a missing function. The manifest names the systems it is tested
# on, Windows 10 and 11.
if(MSVC)
  target_link_options(netomiru PRIVATE /SUBSYSTEM:CONSOLE,6.00)
else()
  target_link_options(netomiru PRIVATE LINKER:--major-subsystem-version,6,--minor-subsystem-version,0
                                       LINKER:--major-os-version,6,--minor-os-version,0)
endif()
