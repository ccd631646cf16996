# The fonts the plug-in embeds are pinned npm packages that tools/fetch-fonts.sh unpacks
# (the install step runs it); a plain configure fetches them too when they are missing.
set(KAVRO_FONT_DIR "${PROJECT_SOURCE_DIR}/.cache/fonts" CACHE PATH "Folder with the embedded fonts and their licences")
set(KAVRO_FONT_FILES JostBlack.ttf MontserratBold.ttf MontserratLight.ttf MontserratMedium.ttf)
set(KAVRO_FONT_LICENCES OFL-Jost.txt OFL-Montserrat.txt)

foreach(file IN LISTS KAVRO_FONT_FILES KAVRO_FONT_LICENCES)
    if(NOT EXISTS "${KAVRO_FONT_DIR}/${file}")
        message(STATUS "Fetching the embedded fonts into ${KAVRO_FONT_DIR}")
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env KAVRO_FONT_DIR=${KAVRO_FONT_DIR} "${PROJECT_SOURCE_DIR}/tools/fetch-fonts.sh"
            RESULT_VARIABLE fetch_result)
        if(NOT fetch_result EQUAL 0)
            message(FATAL_ERROR "The embedded fonts are missing and could not be fetched: run tools/install-deps.sh")
        endif()
        break()
    endif()
endforeach()

# The font licences travel with every plug-in format, beside the plug-in's resources.
function(kavro_ship_font_licences)
    foreach(pair IN ITEMS "Kavro_VST3|../Resources/Licences" "Kavro_LV2|Licences" "Kavro_Standalone|Licences")
        string(REPLACE "|" ";" pair "${pair}")
        list(GET pair 0 target)
        list(GET pair 1 folder)
        if(NOT TARGET ${target})
            continue()
        endif()
        set(licence_files)
        foreach(licence IN LISTS KAVRO_FONT_LICENCES)
            list(APPEND licence_files "${KAVRO_FONT_DIR}/${licence}")
        endforeach()
        add_custom_command(TARGET ${target} POST_BUILD
            COMMAND ${CMAKE_COMMAND} -E make_directory "$<TARGET_FILE_DIR:${target}>/${folder}"
            COMMAND ${CMAKE_COMMAND} -E copy_if_different ${licence_files} "$<TARGET_FILE_DIR:${target}>/${folder}"
            VERBATIM)
    endforeach()
endfunction()
