# The browser build (scripts/web.sh configures it with Emscripten): the same engine, game
# and app libraries, with the browser's main loop instead of main(), the assets and the
# fonts packed beside the WebAssembly, and the page.
# Built as static libraries, the SDL libraries name their targets "-static".
foreach(lib SDL2 SDL2_image SDL2_ttf SDL2_mixer)
    if(NOT TARGET ${lib}::${lib} AND TARGET ${lib}::${lib}-static)
        add_library(${lib}::${lib} ALIAS ${lib}::${lib}-static)
    endif()
endforeach()

file(GLOB web_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/*.cpp)
add_executable(lumivale ${web_sources})
target_link_libraries(lumivale PRIVATE lumivale_app lumivale_warnings)
set_target_properties(lumivale PROPERTIES SUFFIX ".js")

# The fonts come from Debian's font packages, as the desktop's do; the page has no other.
set(LUMIVALE_WEB_FONTS
    /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
    /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf)
# SHELL: keeps each option with its file (CMake would merge the repeated --preload-file).
set(web_packed "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
               "SHELL:--exclude-file *README.md")
foreach(font ${LUMIVALE_WEB_FONTS})
    get_filename_component(name ${font} NAME)
    list(APPEND web_packed "SHELL:--preload-file ${font}@/assets/fonts/${name}")
endforeach()

target_link_options(lumivale PRIVATE
    -fexceptions
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sEXPORTED_RUNTIME_METHODS=UTF8ToString
    # SDL's audio calls these from its JavaScript; Emscripten's own SDL port would add them.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/sdl_library_functions.json
    -lidbfs.js
    ${web_packed})
set_property(TARGET lumivale APPEND PROPERTY LINK_DEPENDS
             ${LUMIVALE_WEB_FONTS} ${CMAKE_SOURCE_DIR}/web/index.html)

# The page and its script sit beside what the linker writes.
add_custom_command(TARGET lumivale POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/index.html
            ${CMAKE_SOURCE_DIR}/web/page.js $<TARGET_FILE_DIR:lumivale>)
