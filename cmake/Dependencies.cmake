# Every outside library comes from Debian packages (scripts/install-deps.sh).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(fmt REQUIRED)
find_package(glm REQUIRED)
find_package(SDL2 REQUIRED)
find_package(CURL REQUIRED)

pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libavutil)

# Bullet's headers are not warning-clean: mark them SYSTEM.
pkg_check_modules(BULLET REQUIRED bullet)
add_library(sa_bullet INTERFACE)
target_include_directories(sa_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(sa_bullet INTERFACE ${BULLET_LIBRARIES})

# stb is header-only; the implementation is compiled once in engine/render.
add_library(sa_stb INTERFACE)
target_include_directories(sa_stb SYSTEM INTERFACE /usr/include/stb)

# Debian's libimgui.a already contains the SDL2 and OpenGL3 backends.
add_library(sa_imgui INTERFACE)
target_include_directories(sa_imgui SYSTEM INTERFACE /usr/include/imgui)
target_link_libraries(sa_imgui INTERFACE /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/libimgui.a SDL2::SDL2 PkgConfig::EPOXY ${CMAKE_DL_LIBS})

if(SA_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(SA_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
