# The embedded resource table: the files below, in this order, become the EmbeddedResources
# arrays. The images are drawn by kavro_artwork; any changed input regenerates the table.
set(kavro_factory_presets
    "808 Texture.qor" "All Lights On.qor" "Colourful Master Bus.qor" "Default.qor" "Drum Bus.qor"
    "Guitar Push.qor" "Instrument Bus Is Safe.qor" "Kick Drum Helper.qor" "Loop Goodness.qor"
    "Lots Of Excitement.qor" "Mix Bus Rounder.qor" "PreMaster Warmth.qor" "Smash N Grab.qor"
    "Vintage Bass.qor" "Warm Hug.qor")
set(kavro_artwork_images
    "KAVRO GRID.png" KAVRO_BG.png KAVRO_BG_GRIT.png KAVRO_KNOB_WHITE.png KAVRO_SLIDER_PINK.png
    KAVRO_SLIDER_WHITE.png ZAFT_KNOB_WHITE.png)
set(kavro_artwork_dir "${CMAKE_CURRENT_BINARY_DIR}/artwork")
set(kavro_artwork_files)
foreach(image IN LISTS kavro_artwork_images)
    list(APPEND kavro_artwork_files "${kavro_artwork_dir}/${image}")
endforeach()
if(KAVRO_ARTWORK_DIR)
    # Taken from another build at every build, which may still be drawing it: unchanged images
    # keep their time, so nothing is rebuilt for them.
    add_custom_target(kavro_artwork_images
        COMMAND "${PROJECT_SOURCE_DIR}/tools/take-artwork.sh" "${KAVRO_ARTWORK_DIR}" "${kavro_artwork_dir}"
                ${kavro_artwork_images}
        BYPRODUCTS ${kavro_artwork_files}
        COMMENT "Taking the artwork"
        VERBATIM)
else()
    add_custom_command(OUTPUT ${kavro_artwork_files}
        COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
                $<TARGET_FILE:kavro_artwork> "${kavro_artwork_dir}" "${KAVRO_FONT_DIR}"
        DEPENDS kavro_artwork "${KAVRO_FONT_DIR}/JostBlack.ttf" "${KAVRO_FONT_DIR}/MontserratBold.ttf"
        COMMENT "Drawing the artwork"
        VERBATIM)
    add_custom_target(kavro_artwork_images DEPENDS ${kavro_artwork_files})
endif()

set(kavro_resource_files)
foreach(preset IN LISTS kavro_factory_presets)
    list(APPEND kavro_resource_files "${PROJECT_SOURCE_DIR}/resources/presets/${preset}")
endforeach()
list(APPEND kavro_resource_files
    "${KAVRO_FONT_DIR}/JostBlack.ttf"
    "${kavro_artwork_dir}/KAVRO GRID.png"
    "${kavro_artwork_dir}/KAVRO_BG.png"
    "${kavro_artwork_dir}/KAVRO_BG_GRIT.png"
    "${kavro_artwork_dir}/KAVRO_KNOB_WHITE.png"
    "${kavro_artwork_dir}/KAVRO_SLIDER_PINK.png"
    "${kavro_artwork_dir}/KAVRO_SLIDER_WHITE.png"
    "${KAVRO_FONT_DIR}/MontserratBold.ttf"
    "${KAVRO_FONT_DIR}/MontserratLight.ttf"
    "${KAVRO_FONT_DIR}/MontserratMedium.ttf"
    "${kavro_artwork_dir}/ZAFT_KNOB_WHITE.png")

set(kavro_resource_table_dir "${CMAKE_CURRENT_BINARY_DIR}/resource_table")
set(kavro_resource_table
    "${kavro_resource_table_dir}/EmbeddedResourcesData.h"
    "${kavro_resource_table_dir}/EmbeddedResourcesIndex.cpp")
list(LENGTH kavro_resource_files kavro_resource_count)
math(EXPR kavro_last_resource "${kavro_resource_count} - 1")
foreach(index RANGE ${kavro_last_resource})
    list(APPEND kavro_resource_table "${kavro_resource_table_dir}/EmbeddedResource${index}.cpp")
endforeach()
# The bytes are long string literals by design: they compile far faster than brace lists.
set_source_files_properties(${kavro_resource_table} PROPERTIES COMPILE_OPTIONS -Wno-overlength-strings)
add_custom_command(OUTPUT ${kavro_resource_table}
    COMMAND kavro_embed "${kavro_resource_table_dir}" ${kavro_resource_files}
    DEPENDS kavro_embed ${kavro_resource_files}
    COMMENT "Generating the embedded resource table"
    VERBATIM)

list(APPEND KAVRO_CORE_SOURCES
    resources/EmbeddedResources.cpp
    ${kavro_resource_table})
