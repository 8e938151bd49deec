# Installing corvane and packing it as a Debian package.
#
#   cmake --install build --prefix /opt/corvane     # bin/corvane, share/corvane/..., share/doc/corvane/...
#   (cd build && cpack -G DEB)                       # corvane_<version>_<arch>.deb, installing under /usr
#
# Layout under the prefix: the program in bin/; its data in share/corvane/ (the default word
# lists, the examples' content sources, and the demo packed as a phone would install it:
# share/corvane/demo/game.apk with its settings.json); the docs in share/doc/corvane/. The program
# finds its data relative to its own location (bin/../share/corvane), so the installed tree
# works wherever it is put. A build folder holds a copy of data/ beside the program
# (<build>/data), so a build outside the source tree finds its data too.
include(GNUInstallDirs)

# The data folder as seen from the program's folder, compiled into the lookup.
file(RELATIVE_PATH corvane_data_from_bin "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_DATADIR}/corvane")
target_compile_definitions(corvane_services PRIVATE CORVANE_DATA_FROM_BIN="${corvane_data_from_bin}")

# <build>/data: the host's data beside the programs of the build.
file(GLOB_RECURSE corvane_data_files CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/data ${CMAKE_SOURCE_DIR}/data/*)
set(corvane_data_copies)
foreach(f IN LISTS corvane_data_files)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/data/${f}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/data/${f} ${CMAKE_BINARY_DIR}/data/${f}
    DEPENDS ${CMAKE_SOURCE_DIR}/data/${f} VERBATIM)
  list(APPEND corvane_data_copies ${CMAKE_BINARY_DIR}/data/${f})
endforeach()
add_custom_target(corvane_data ALL DEPENDS ${corvane_data_copies})

# The demo packed with the program just built, for share/corvane/demo.
file(GLOB_RECURSE corvane_demo_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/examples/demo/*)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packed-demo/game.apk
  COMMAND $<TARGET_FILE:corvane> pack ${CMAKE_SOURCE_DIR}/examples/demo -o ${CMAKE_BINARY_DIR}/packed-demo
          --settings ${CMAKE_SOURCE_DIR}/examples/demo/settings.json -q
  DEPENDS corvane ${corvane_demo_sources} VERBATIM)
add_custom_target(corvane_packed_demo ALL DEPENDS ${CMAKE_BINARY_DIR}/packed-demo/game.apk)

install(TARGETS corvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/corvane)
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/corvane/examples)
install(FILES ${CMAKE_BINARY_DIR}/packed-demo/game.apk examples/demo/settings.json
  DESTINATION ${CMAKE_INSTALL_DATADIR}/corvane/demo)
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME corvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Native host of a Lua-scripted mobile role-playing game, with its content tools")
set(CPACK_PACKAGE_CONTACT "Corvane maintainers <corvane@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The shared libraries the program links (LuaJIT, libzip, SQLite, OpenSSL, ...) as dpkg-shlibdeps
# finds them; libcurl, which the program opens itself for its first web request, by name; SDL2
# and the CJK font only for --window, screenshots and sound.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsdl2-2.0-0, fonts-noto-cjk")
include(CPack)
