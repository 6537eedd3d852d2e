# Installing the game (cmake --install; make package packs the result as a .deb with tools/package/make-deb):
#   <prefix>/games/quillamere                        the game
#   <prefix>/share/games/quillamere/                 its data: the repository's assets/ and the build's
#                                                    generated assets/ (packed pictures, sounds, voices)
#   <prefix>/share/applications/quillamere.desktop   desktop entry, icons, AppStream metainfo, man page,
#   <prefix>/share/icons/hicolor/..., ...            copyright and changelog
# The font and the CA certificates are the system's (the package depends on them), never copies.
set(GAME_INSTALL_BINDIR "games" CACHE STRING "Folder of the installed game, under the install prefix")
set(GAME_INSTALL_DATADIR "share/games/quillamere" CACHE STRING
    "Folder of the installed game's data: under the install prefix, or an absolute path")
set(GAME_PACKAGE_MAINTAINER "Tobbelwick <support@tobbelwick.com>" CACHE STRING "Maintainer of the Debian package")
if(IS_ABSOLUTE "${GAME_INSTALL_BINDIR}")
  message(FATAL_ERROR "GAME_INSTALL_BINDIR is a folder under the install prefix, not an absolute path")
endif()

# The game finds its data relative to its own folder, so the installed tree works under any prefix (and
# from a DESTDIR); an absolute data folder is taken as it is.
if(IS_ABSOLUTE "${GAME_INSTALL_DATADIR}")
  set(GAME_INSTALLED_ASSETS "${GAME_INSTALL_DATADIR}")
else()
  file(RELATIVE_PATH GAME_INSTALLED_ASSETS "/p/${GAME_INSTALL_BINDIR}" "/p/${GAME_INSTALL_DATADIR}")
endif()
target_compile_definitions(game_runner PUBLIC GAME_INSTALLED_ASSETS="${GAME_INSTALLED_ASSETS}")

set(GAME_PACKAGING_DIR ${PROJECT_BINARY_DIR}/packaging)
set(pack ${PROJECT_SOURCE_DIR}/packaging)

# Icons drawn from the game's art, as the game rasterises it.
add_executable(icons tools/package/icons.cpp)
target_link_libraries(icons PRIVATE eng_sdl)
set(icon_art ${PROJECT_SOURCE_DIR}/assets/art/puppy_happy.svg)
add_custom_command(OUTPUT ${GAME_PACKAGING_DIR}/icons/.stamp
  COMMAND icons ${icon_art} ${GAME_PACKAGING_DIR}/icons
  COMMAND ${CMAKE_COMMAND} -E touch ${GAME_PACKAGING_DIR}/icons/.stamp
  DEPENDS icons ${icon_art} COMMENT "Drawing the desktop icons")

# AppStream metainfo and the control file: their advertising rating follows GAME_SERVER_URL.
set(describe ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DOUT=${GAME_PACKAGING_DIR} -DVERSION=${PROJECT_VERSION}
             -DSERVER_URL=${GAME_SERVER_URL} "-DMAINTAINER=${GAME_PACKAGE_MAINTAINER}"
             -P ${PROJECT_SOURCE_DIR}/tools/package/describe.cmake)
add_custom_command(OUTPUT ${GAME_PACKAGING_DIR}/com.tobbelwick.Quillamere.metainfo.xml ${GAME_PACKAGING_DIR}/control
  COMMAND ${describe}
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/package/describe.cmake ${pack}/com.tobbelwick.Quillamere.metainfo.xml.in
          ${pack}/control.in ${pack}/changelog ${PROJECT_SOURCE_DIR}/main/GameIdentity.h
  COMMENT "Describing the package" VERBATIM)

# Debian wants manual pages and changelogs compressed, without a time stamp (gzip -n).
set(GAME_VERSION ${PROJECT_VERSION})
configure_file(${pack}/quillamere.6 ${GAME_PACKAGING_DIR}/quillamere.6 @ONLY)
set(gzipped)
foreach(pair "${GAME_PACKAGING_DIR}/quillamere.6=quillamere.6.gz" "${pack}/changelog=changelog.gz")
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 from)
  list(GET pair 1 to)
  add_custom_command(OUTPUT ${GAME_PACKAGING_DIR}/${to}
    COMMAND sh -c "gzip -9n -c \"$0\" > \"$1\"" ${from} ${GAME_PACKAGING_DIR}/${to}
    DEPENDS ${from} VERBATIM)
  list(APPEND gzipped ${GAME_PACKAGING_DIR}/${to})
endforeach()

add_custom_target(packaging ALL DEPENDS ${GAME_PACKAGING_DIR}/icons/.stamp
  ${GAME_PACKAGING_DIR}/com.tobbelwick.Quillamere.metainfo.xml ${gzipped})

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# install(TARGETS) cannot rename, so the game is installed as a program and stripped here when asked
# (cmake --install --strip), as Debian strips: no symbols, comments or notes.
install(PROGRAMS $<TARGET_FILE:game> DESTINATION ${GAME_INSTALL_BINDIR} RENAME quillamere)
install(CODE "
  set(game \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${GAME_INSTALL_BINDIR}/quillamere\")
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded --remove-section=.comment --remove-section=.note
                    \"\${game}\" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR \"cannot strip \${game}\")
    endif()
  endif()
  # The desktop entry names the game by its installed path: /usr/games is not on every PATH (root's).
  set(GAME_EXEC \"\${CMAKE_INSTALL_PREFIX}/${GAME_INSTALL_BINDIR}/quillamere\")
  configure_file(\"${pack}/quillamere.desktop.in\" \"${GAME_PACKAGING_DIR}/install/quillamere.desktop\" @ONLY)
  file(INSTALL \"${GAME_PACKAGING_DIR}/install/quillamere.desktop\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/applications\")
")
# The data: every asset of the repository and every generated one, as they are laid out, so files the build
# comes to generate are installed too. The build's copies of the system's font and CA bundle stay out,
# and so do the generators' hidden files (stamps, the voice's per-line sums).
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${GAME_INSTALL_DATADIR} PATTERN README.md EXCLUDE)
install(DIRECTORY ${PROJECT_BINARY_DIR}/assets/ DESTINATION ${GAME_INSTALL_DATADIR}
        PATTERN ".*" EXCLUDE PATTERN *.tmp EXCLUDE PATTERN certs EXCLUDE PATTERN fonts EXCLUDE)
install(DIRECTORY ${GAME_PACKAGING_DIR}/icons/hicolor DESTINATION share/icons PATTERN .stamp EXCLUDE)
install(FILES ${GAME_PACKAGING_DIR}/com.tobbelwick.Quillamere.metainfo.xml DESTINATION share/metainfo)
install(FILES ${GAME_PACKAGING_DIR}/quillamere.6.gz DESTINATION share/man/man6)
install(FILES ${pack}/copyright ${GAME_PACKAGING_DIR}/changelog.gz DESTINATION share/doc/quillamere)

# The package of this build, checked by Debian's validators and run from its installed tree.
if(GAME_TESTS AND NOT CMAKE_CROSSCOMPILING)
  find_package(Python3 COMPONENTS Interpreter)
  if(Python3_Interpreter_FOUND)
    add_test(NAME package COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/package/package_test.py
                                  ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
    set_tests_properties(package PROPERTIES TIMEOUT 600)
  endif()
endif()
