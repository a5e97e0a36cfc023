# What a desktop needs to know the two programs: icons, launchers, the file
# types and their thumbnailer, software-centre entries, manual pages and the
# documents that Help opens. Included after GNUInstallDirs.

set(MOVRA_ICONS org.movra.Movra org.movra.Movra4)
set(MOVRA_MIME_ICONS application-x-movra-animation application-x-movra-figure)
set(MOVRA_ICON_SIZES 16 22 24 32 48 64 128 256)

# The PNG sizes are drawn from the SVGs at build time, so that only the SVGs
# are kept in the repository.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(movra_icon_root ${PROJECT_BINARY_DIR}/icons/hicolor)
set(movra_icon_pngs "")
foreach(icon IN LISTS MOVRA_ICONS MOVRA_MIME_ICONS)
    if(icon IN_LIST MOVRA_ICONS)
        set(context apps)
    else()
        set(context mimetypes)
    endif()
    set(svg ${PROJECT_SOURCE_DIR}/data/icons/${icon}.svg)
    foreach(size IN LISTS MOVRA_ICON_SIZES)
        set(png ${movra_icon_root}/${size}x${size}/${context}/${icon}.png)
        add_custom_command(OUTPUT ${png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${movra_icon_root}/${size}x${size}/${context}
            COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${svg}
            DEPENDS ${svg}
            VERBATIM)
        list(APPEND movra_icon_pngs ${png})
    endforeach()
    install(FILES ${svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/${context})
endforeach()
add_custom_target(movra_icons ALL DEPENDS ${movra_icon_pngs})
install(DIRECTORY ${movra_icon_root} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

install(FILES data/applications/org.movra.Movra.desktop data/applications/org.movra.Movra4.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/mime/org.movra.Movra.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES data/thumbnailers/movra.thumbnailer DESTINATION ${CMAKE_INSTALL_DATADIR}/thumbnailers)
install(FILES data/metainfo/org.movra.Movra.metainfo.xml data/metainfo/org.movra.Movra4.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES docs/man/movra.1 docs/man/movra4.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# FindHelpFile looks in share/doc/movra beside the program's bin folder.
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/guide/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/guide)
