# Run by cpack after it made a package (CPACK_POST_BUILD_SCRIPTS, set in
# reproducible-packages.cmake), with SOURCE_DATE_EPOCH set: packs it again
# where cpack's own bytes would depend on the machine that made it.
#
# DEB: cpack adds the sizes of the directories, as the file system gives
# them, to Installed-Size, so the package made on another file system
# differs. dpkg-deb packs it again with the size counted as dpkg-gencontrol
# counts it: each file's size in KiB, rounded up, and 1 for every directory.
#
# ZIP: cpack takes the order in which the file system lists the files, and
# before CMake 4.3 the packer's own user and group. cmake -E tar packs them
# again in sorted order, under fakeroot where the packer is not root.

find_program(fakeroot fakeroot)
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
set(as_root "")
if(NOT uid STREQUAL "0" AND fakeroot)
  set(as_root ${fakeroot})
endif()

function(repack_deb deb)
  find_program(dpkg_deb dpkg-deb)
  if(NOT dpkg_deb)
    message(WARNING "No dpkg-deb: the DEB's Installed-Size counts the directories as this file system sizes them")
    return()
  endif()
  set(tree ${CPACK_TOPLEVEL_DIRECTORY}/repack-deb)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND ${dpkg_deb} --raw-extract ${deb} ${tree} COMMAND_ERROR_IS_FATAL ANY)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${tree} ${tree}/*)
  set(kib 0)
  foreach(entry IN LISTS entries)
    if(entry MATCHES "^DEBIAN(/|$)")
      continue()
    elseif(IS_DIRECTORY ${tree}/${entry})
      math(EXPR kib "${kib} + 1")
    else()
      file(SIZE ${tree}/${entry} bytes)
      math(EXPR kib "${kib} + (${bytes} + 1023) / 1024")
    endif()
  endforeach()
  file(READ ${tree}/DEBIAN/control control)
  string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${kib}\n" control "${control}")
  file(WRITE ${tree}/DEBIAN/control "${control}")
  execute_process(COMMAND ${dpkg_deb} --root-owner-group --build ${tree} ${deb}
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${tree})
endfunction()

function(repack_zip zip)
  if(NOT uid STREQUAL "0" AND NOT fakeroot)
    message(WARNING "No fakeroot: the ZIP's files belong to user ${uid}, and a ZIP made by another user differs")
  endif()
  set(unpacked ${CPACK_TOPLEVEL_DIRECTORY}/repack-zip)
  file(REMOVE_RECURSE ${unpacked})
  file(MAKE_DIRECTORY ${unpacked})
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${zip} WORKING_DIRECTORY ${unpacked} COMMAND_ERROR_IS_FATAL ANY)
  # Files only: a directory named to tar would bring its contents again.
  file(GLOB_RECURSE entries RELATIVE ${unpacked} ${unpacked}/*)
  list(SORT entries)
  list(JOIN entries "\n" entry_list)
  file(WRITE ${unpacked}.list "${entry_list}\n")
  execute_process(COMMAND ${as_root} ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip --files-from=${unpacked}.list
                  WORKING_DIRECTORY ${unpacked} COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${unpacked} ${unpacked}.list)
endfunction()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.deb$")
    repack_deb(${package})
  elseif(package MATCHES "\\.zip$")
    repack_zip(${package})
  endif()
endforeach()
