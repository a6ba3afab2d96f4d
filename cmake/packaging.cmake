# Installation and packages: the program, its manual pages and README, a DEB
# package on Linux and a ZIP archive from the Windows cross build.
include(GNUInstallDirs)

if(WIN32)
  # Windows has no bin/ or man/ convention: the archive holds the .exe and README side by side.
  if(TARGET netomiru)
    install(TARGETS netomiru RUNTIME DESTINATION .)
  endif()
  # windows_text(SOURCE NAME): the text SOURCE in the archive as NAME, the
  # way Windows tools read a text: UTF-8 with a byte-order mark (without it,
  # older Notepad takes the system's code page) and CR LF (without it, older
  # Notepad shows one long line).
  function(windows_text source shipped_name)
    string(ASCII 239 187 191 byte_order_mark)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    file(READ ${source} content)
    string(REPLACE "\n" "\r\n" content "${content}")
    file(WRITE ${CMAKE_BINARY_DIR}/windows/${shipped_name} "${byte_order_mark}${content}")
    install(FILES ${CMAKE_BINARY_DIR}/windows/${shipped_name} DESTINATION .)
  endfunction()
  # The README of the repository is mostly Linux's; Windows people get one of their own.
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt ${CMAKE_BINARY_DIR}/windows/README-lf.txt @ONLY)
  windows_text(${CMAKE_BINARY_DIR}/windows/README-lf.txt README.txt)
  windows_text(${PROJECT_SOURCE_DIR}/LICENSE LICENSE.txt)
else()
  if(TARGET netomiru)
    install(TARGETS netomiru RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    # .comment holds only the compilers' version strings, which nothing reads.
    install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/netomiru\" COMMAND_ERROR_IS_FATAL ANY)")
  endif()

  # Manual pages, with the version filled in, compressed the way Debian ships
  # them (gzip -9n: no name or time stamp, so a rebuild gives the same bytes).
  find_program(NETOMIRU_GZIP gzip REQUIRED)
  set(manual_pages netomiru.1:man1 netomiru.ja.1:ja/man1)
  foreach(page IN LISTS manual_pages)
    string(REPLACE ":" ";" page "${page}")
    list(GET page 0 source_name)
    list(GET page 1 section_dir)
    string(REPLACE "/" "_" build_name "${section_dir}")
    set(page_text ${CMAKE_BINARY_DIR}/doc/${build_name}/netomiru.1)
    configure_file(${PROJECT_SOURCE_DIR}/doc/${source_name}.in ${page_text} @ONLY)
    add_custom_command(OUTPUT ${page_text}.gz
      COMMAND ${NETOMIRU_GZIP} -9nkf ${page_text}
      DEPENDS ${page_text}
      COMMENT "Compressing manual page ${section_dir}/netomiru.1")
    list(APPEND compressed_pages ${page_text}.gz)
    install(FILES ${page_text}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/${section_dir})
  endforeach()
  add_custom_target(manual_pages ALL DEPENDS ${compressed_pages})

  # Debian's places for the licence and the history: a machine-readable
  # copyright file and, for a package whose version has no Debian revision,
  # changelog.gz. The changelog's latest entry is the project's version.
  file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog changelog_top LIMIT_COUNT 1)
  if(NOT changelog_top MATCHES "^netomiru \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/changelog begins \"${changelog_top}\": its latest entry must be version ${PROJECT_VERSION}")
  endif()
  set(changelog ${CMAKE_BINARY_DIR}/doc/changelog)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog ${changelog} COPYONLY)
  add_custom_command(OUTPUT ${changelog}.gz
    COMMAND ${NETOMIRU_GZIP} -9nkf ${changelog}
    DEPENDS ${changelog}
    COMMENT "Compressing the changelog")
  add_custom_target(changelog ALL DEPENDS ${changelog}.gz)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/packaging/copyright ${changelog}.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

set(CPACK_PACKAGE_NAME netomiru)
set(CPACK_PACKAGE_VENDOR "netomiru developers")
set(CPACK_PACKAGE_CONTACT "netomiru developers <maintainers@users.noreply.c-seed-4c769144.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "menu-driven console front end to the network commands, in Japanese")
set(CPACK_STRIP_FILES ON)
# The same bytes from every build of one source: see the file.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/reproducible-packages.cmake)
set(CPACK_NETOMIRU_SOURCE_DIR ${PROJECT_SOURCE_DIR})

if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR DEB)
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the program links (the C library), found by
# dpkg-shlibdeps (dpkg-dev). Without dpkg-shlibdeps CPack leaves Depends
# empty; check-packages fails then.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The tools the built-in interpreter runs; without them a command shows only
# a line naming what is missing.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "iputils-ping, traceroute | iputils-tracepath, iproute2, bind9-dnsutils")
# ifconfig, netstat and route stand in where iproute2 is missing.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "net-tools")
# CPack puts the summary above this as the synopsis line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"netomiru (ネトミル) is a full-screen, menu-driven console program, all in
Japanese, that runs ping, tracert, ipconfig, netstat and nslookup for people
who do not know their syntax. The arrow keys move a marker, Enter runs the
marked entry; where a command needs a target the program asks for an
address and checks it. The command's own output appears on the terminal,
then the program names the command line it ran and waits for a key.

On Linux a built-in interpreter carries the command lines out with the
native tools: ping, traceroute or tracepath, ip, ss and nslookup.

ネトミルは、ネットワークコマンド（ping・tracert・ipconfig・netstat・
nslookup）の書き方を知らなくても、矢印キーとエンターキーだけで実行できる
全画面メニュー式のコンソールプログラムです。アドレスが必要なコマンドでは
入力を求めて内容を確かめ、コマンド自身の出力をそのまま表示したあと、
実行したコマンドラインを示してキー入力を待ちます。

Linux では組み込みのインタープリターが、コマンドラインを ping・
traceroute または tracepath・ip・ss・nslookup などのネイティブの
コマンドに置き換えて実行します。")

include(CPack)
