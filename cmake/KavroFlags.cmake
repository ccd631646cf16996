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
    # A batch of files compiled as one includes the others: their anonymous namespaces are not
    # "in a header".
    if(KAVRO_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
    set_target_properties(${target} PROPERTIES
        UNITY_BUILD ${KAVRO_UNITY}
        UNITY_BUILD_BATCH_SIZE 8
        VISIBILITY_INLINES_HIDDEN TRUE
        C_VISIBILITY_PRESET hidden
        CXX_VISIBILITY_PRESET hidden)
endfunction()
