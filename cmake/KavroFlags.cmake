# Warnings and sanitizers for Kavro's own targets.

function(kavro_apply_sanitizers target)
    if(KAVRO_SANITIZE STREQUAL "fuzzer")
        # Undefined behaviour stops the fuzz run like a crash does, so the input is kept.
        target_compile_options(${target} PUBLIC -fsanitize=fuzzer-no-link,address,undefined
                               -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g)
        target_link_options(${target} PUBLIC -fsanitize=address,undefined)
    elseif(KAVRO_SANITIZE)
        string(REPLACE ";" "," sanitizers "${KAVRO_SANITIZE}")
        target_compile_options(${target} PUBLIC -fsanitize=${sanitizers} -fno-omit-frame-pointer -g)
        target_link_options(${target} PUBLIC -fsanitize=${sanitizers})
    endif()
endfunction()

function(kavro_target_flags target)
    target_link_libraries(${target} PRIVATE juce::juce_recommended_warning_flags)
    target_compile_options(${target} PRIVATE -Wshadow)
    set_target_properties(${target} PROPERTIES
        VISIBILITY_INLINES_HIDDEN TRUE
        C_VISIBILITY_PRESET hidden
        CXX_VISIBILITY_PRESET hidden)
endfunction()

# kavro_precompile(<target> <header>...): the heavy third-party headers, compiled once per target.
function(kavro_precompile target)
    if(KAVRO_PCH)
        list(TRANSFORM ARGN PREPEND "<")
        list(TRANSFORM ARGN APPEND ">")
        target_precompile_headers(${target} PRIVATE ${ARGN})
        # Clang stamps the build time into a precompiled header, which makes every file that uses
        # it miss the compiler cache in a new build folder.
        if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
            target_compile_options(${target} PRIVATE -Xclang -fno-pch-timestamp)
        endif()
    endif()
endfunction()
