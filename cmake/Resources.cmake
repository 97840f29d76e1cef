# Fonts come from Debian's fonts-open-sans (installed by scripts/install-deps.sh);
# pictures are our own, kept in resources/pictures.
set(LUMEN_FONT_DIR /usr/share/fonts/truetype/open-sans CACHE PATH "Folder of the embedded faces")
set(_lumen_resources
  ${LUMEN_FONT_DIR}/OpenSans-Light.ttf
  ${LUMEN_FONT_DIR}/OpenSans-Regular.ttf
  ${LUMEN_FONT_DIR}/OpenSans-Semibold.ttf)
file(GLOB _lumen_pictures CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/pictures/*.png)
list(APPEND _lumen_resources ${_lumen_pictures})
juce_add_binary_data(lumen_binary_data HEADER_NAME BinaryData.h NAMESPACE BinaryData
                     SOURCES ${_lumen_resources})
set_target_properties(lumen_binary_data PROPERTIES POSITION_INDEPENDENT_CODE TRUE)
