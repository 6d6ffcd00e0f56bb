# `cmake --install`: both programs in bin/, and (from data/ and man/) the desktop entries, the
# song files' MIME type, the icon and the manual pages.
install(TARGETS tarnvel-ombrix-tracker ombrix-music RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# They link only system libraries: no run-time search path beside the installed programs.
set_target_properties(tarnvel-ombrix-tracker ombrix-music PROPERTIES INSTALL_RPATH "")

# `cpack -G DEB` in the build folder (or scripts/package.sh): a Debian 12 package of the same.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarnvel-ombrix-tracker)
set(CPACK_PACKAGE_VENDOR "Tarnvel Ombrix Tracker")
set(CPACK_PACKAGE_CONTACT "Tarnvel Ombrix Tracker developers <tarnvel-ombrix-tracker@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "music tracker for the YM2612 FM chip")
set(CPACK_PACKAGE_DESCRIPTION
    "Write a song into a grid of six FM tracks, enter notes from a piano keyboard picture and
compile it into output.bin, the music data file a sound driver plays. Composer mode opens
and saves song files (*.ombrix). The companion tool ombrix-music lists, checks and renders
output.bin.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from dpkg-shlibdeps; the fonts the windows' layout is measured in are
# looked up by name at run time, so they are listed by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-comic-neue")
# The desktop's MIME and menu databases are refreshed by these packages' triggers.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, hicolor-icon-theme")
include(CPack)
