# Install rules and the Debian package. Installed, the executables sit in bin/
# and the read-only data in share/zentor-keyboard/, where the program finds it
# from its own executable; the "Font" folder there holds links to the files of
# Debian's font packages, which the package depends on.
#   cmake --install build/default --prefix ~/.local
#   cd build/default && cpack -G DEB
include(${CMAKE_CURRENT_LIST_DIR}/ZentorFonts.cmake)
set(ZENTOR_SHARE_DIR share/zentor-keyboard)
set(ZENTOR_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)

set(ZENTOR_INSTALLED_PROGRAMS zentor-keyboard zentor-send zentor-ctl zentor-sim zentor-probe
    AudioRecord)
foreach(program ${ZENTOR_INSTALLED_PROGRAMS})
    if(TARGET ${program})
        install(TARGETS ${program} RUNTIME DESTINATION bin)
    endif()
endforeach()

# The headset library, where the program looks for it beside its data.
if(TARGET osConfLib)
    install(TARGETS osConfLib LIBRARY DESTINATION ${ZENTOR_SHARE_DIR}/SDK/${ZENTOR_SDK_ARCH}/linux)
endif()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/skin ${CMAKE_SOURCE_DIR}/DefaultData
        DESTINATION ${ZENTOR_SHARE_DIR})
# A link to a font under the same prefix is relative (/usr/share/zentor-keyboard/
# Font/x -> ../../fonts/...), as Debian wants it; under another prefix it is
# absolute, so that an install into ~/.local finds the system's fonts too.
foreach(entry ${ZENTOR_FONTS})
    string(REPLACE "=" ";" pair ${entry})
    list(GET pair 0 name)
    list(GET pair 1 source)
    install(CODE "
        set(font_dir \"\${CMAKE_INSTALL_PREFIX}/${ZENTOR_SHARE_DIR}/Font\")
        set(target \"${source}\")
        string(FIND \"\${target}\" \"\${CMAKE_INSTALL_PREFIX}/\" under_prefix)
        if(under_prefix EQUAL 0)
            file(RELATIVE_PATH target \"\${font_dir}\" \"\${target}\")
        endif()
        file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${font_dir}\")
        message(STATUS \"Linking: \$ENV{DESTDIR}\${font_dir}/${name} -> \${target}\")
        file(CREATE_LINK \"\${target}\" \"\$ENV{DESTDIR}\${font_dir}/${name}\" SYMBOLIC)")
endforeach()

install(FILES ${CMAKE_SOURCE_DIR}/scripts/udev/70-zentor-keyboard.rules
        DESTINATION lib/udev/rules.d)
install(FILES ${ZENTOR_PACKAGING_DIR}/zentor-keyboard.desktop DESTINATION share/applications)
install(FILES ${ZENTOR_PACKAGING_DIR}/io.zentor.keyboard.metainfo.xml DESTINATION share/metainfo)
install(DIRECTORY ${ZENTOR_PACKAGING_DIR}/icons/hicolor DESTINATION share/icons)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zentor-keyboard)
set(CPACK_PACKAGE_VENDOR Zentor)
set(CPACK_PACKAGE_CONTACT "Zentor Keyboard developers <zentor-keyboard@zentor.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "configuration utility for Zentor gaming keyboards, mice, mouse pads and headsets")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Finds the Zentor keyboard, mouse, lighted mouse pad and USB headset, shows each on a "
    "page with a picture of the device, keeps named profiles, edits lighting with a live "
    "preview, key assignments, macros, DPI stages and recoil patterns, and writes them to "
    "the devices. A udev rule lets the user at the seat open the devices without root.")
# The package's files are installed as into /usr (under a staging folder), so
# the font links come out relative.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# Qt 6, hidapi, jsoncpp and libX11 come from the executables' libraries; the
# fonts are only files the program links to.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${ZENTOR_FONT_PACKAGES}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${ZENTOR_PACKAGING_DIR}/debian/postinst
    ${ZENTOR_PACKAGING_DIR}/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
