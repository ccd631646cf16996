# Warnings and sanitizers for Kavro's own targets. A sanitizer build compiles at -O1 with line
# tables only: its reports still name file and line, at two thirds of the compile time.

function(kavro_apply_sanitizers target)
    if(KAVRO_SANITIZE STREQUAL "fuzzer")
        # Undefined behaviour stops the fuzz run like a crash does, so the input is kept.
        target_compile_options(${target} PUBLIC -fsanitize=fuzzer-no-link,address,undefined
                               -fno-sanitize-recover=undefined -fno-omit-frame-pointer
                               -O1 -gline-tables-only)
        target_link_options(${target} PUBLIC -fsanitize=address,undefined)
    elseif(KAVRO_SANITIZE)
        string(REPLACE ";" "," sanitizers "${KAVRO_SANITIZE}")
        target_compile_options(${target} PUBLIC -fsanitize=${sanitizers} -fno-omit-frame-pointer
                               -O1 -gline-tables-only)
        target_link_options(${target} PUBLIC -fsanitize=${sanitizers})
    endif()
endfunction()

# JUCE in a sanitizer build, at the same -O1 with line tables, keeps the checks on memory and
# threads but not those on undefined behaviour (half its compile time), and of the fuzzer's
# coverage only the modules whose parsers the fuzzed readers go through.
function(kavro_apply_juce_sanitizers target)
    if(NOT KAVRO_SANITIZE)
        return()
    endif()
    set(sanitizers ${KAVRO_SANITIZE})
    if(KAVRO_SANITIZE STREQUAL "fuzzer")
        set(sanitizers address)
        set_source_files_properties(
            ${JUCE_MODULES_DIR}/juce_core/juce_core.cpp
            ${JUCE_MODULES_DIR}/juce_data_structures/juce_data_structures.cpp
            TARGET_DIRECTORY ${target}
            PROPERTIES COMPILE_OPTIONS -fsanitize=fuzzer-no-link)
    endif()
    list(REMOVE_ITEM sanitizers undefined)
    target_compile_options(${target} PRIVATE -O1 -gline-tables-only -fno-omit-frame-pointer)
    if(sanitizers)
        string(JOIN "," sanitizers ${sanitizers})
        target_compile_options(${target} PRIVATE -fsanitize=${sanitizers})
        target_link_options(${target} INTERFACE -fsanitize=${sanitizers})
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
