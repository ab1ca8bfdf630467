# Chooses the platform's files, and adds what it needs to `settings`.
if(WIN32)
    set(system windows)
    set(program qxw)
    target_link_options(settings INTERFACE -static -Wl,--stack,8388608)
else()
    set(system linux)
    set(program qxu)
    # The wide variant, which can show each character of a UTF-8 text in the cells that it takes.
    find_library(NCURSESW_LIBRARY ncursesw REQUIRED)
    find_library(TINFO_LIBRARY tinfo REQUIRED)
    find_library(GPM_LIBRARY gpm REQUIRED)
    target_link_libraries(settings INTERFACE ${NCURSESW_LIBRARY} ${TINFO_LIBRARY} ${GPM_LIBRARY} ${CMAKE_DL_LIBS})
    target_compile_definitions(settings INTERFACE _FILE_OFFSET_BITS=64)
    # A program at a fixed low address has its code and its heap below 4 GB, where an object can point.
    target_compile_options(settings INTERFACE -fno-pie)
    target_link_options(settings INTERFACE -no-pie -static-libstdc++ -static-libgcc)
    # The 128 MB below the program are for allocate(), whose addresses are then integers.
    target_link_options(settings INTERFACE -Wl,-Ttext-segment=0x8000000)
endif()

if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    # Doubles round as they do on x86-64.
    target_compile_options(settings INTERFACE -msse2 -mfpmath=sse)
endif()

target_include_directories(settings INTERFACE ${CMAKE_CURRENT_LIST_DIR}/${system})
file(GLOB platform_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${system}/*.cpp)

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(conventions system_v_64.cpp)
elseif(WIN32)
    set(conventions stack_arguments.cpp stdcall.cpp)
else()
    set(conventions stack_arguments.cpp cdecl.cpp)
endif()
list(TRANSFORM conventions PREPEND ${CMAKE_CURRENT_LIST_DIR}/x86/)
list(APPEND platform_sources ${conventions})

set(program_entry ${PROJECT_SOURCE_DIR}/driver/entry/${system}.cpp)
