# The screens live in enlist/images as raw .BIN text art (80x25
# cells, character then attribute) so that any text-art editor can open
# them; bin2image turns them into the ScreenImages table at build time.
# tools/make_screen_images.py draws them.
set(ENLIST_IMAGE_NAMES
  MENU LOGO BACKDROP GENINFO ANSI RIP VGA LOADER
  UTILITY BBSMOD COURIER ESSAY THANKS CREDITS TELECOM MUSICIAN LOGOTAIL)  # table order

set(ENLIST_IMAGE_FILES)
foreach(name ${ENLIST_IMAGE_NAMES})
  list(APPEND ENLIST_IMAGE_FILES ${CMAKE_CURRENT_SOURCE_DIR}/images/${name}.BIN)
endforeach()

add_executable(bin2image ${PROJECT_SOURCE_DIR}/tools/bin2image.cpp)
target_include_directories(bin2image PRIVATE ${PROJECT_SOURCE_DIR})

set(ENLIST_IMAGES_CPP ${CMAKE_CURRENT_BINARY_DIR}/screen_images.cpp)
add_custom_command(
  OUTPUT ${ENLIST_IMAGES_CPP}
  COMMAND bin2image ${ENLIST_IMAGES_CPP} ${ENLIST_IMAGE_FILES}
  DEPENDS bin2image ${ENLIST_IMAGE_FILES}
  COMMENT "Converting the screen images")

set(ENLIST_GENERATED_SOURCES ${ENLIST_IMAGES_CPP})
