# The Debian package, made by CPack's DEB generator from the same install rules as
# cmake --install (tools/package runs it). The libraries the program links are found by
# dpkg-shlibdeps; what the program loads at run time without linking it is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME talwick)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "video magnifier for USB document and stereo cameras")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Talwick turns a USB camera that looks down at a page into a large, clear magnifier
on the screen, for people with low vision: the live picture magnified, in
high-contrast black and white or inverted, frozen, saved as snapshots and recorded
as video, read aloud, and stereo cameras shown as anaglyph or polarised 3D.")
set(TALWICK_PACKAGE_MAINTAINER "Talwick maintainers <maintainers@talwick.invalid>" CACHE STRING
    "The Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TALWICK_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/talwick/talwick)
# talwick_<version>_<architecture>.deb, the architecture from dpkg.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)

# Loaded at run time, never linked: GStreamer's elements (converters, sources and sinks in
# -base; the JPEG decoder, the camera and sound devices in -good; the recording's muxer in
# -bad, its encoders in -libav), a sound output, Qt's platform plug-in for Wayland and the
# image format plug-ins (the skin's SVG glyphs among them), the recognition and speech data,
# and the fonts of the interface and of its Chinese translation.
string(JOIN ", " CPACK_DEBIAN_PACKAGE_DEPENDS
  gstreamer1.0-plugins-base
  gstreamer1.0-plugins-good
  gstreamer1.0-plugins-bad
  gstreamer1.0-libav
  "gstreamer1.0-pulseaudio | gstreamer1.0-alsa"
  qt6-wayland
  qt6-image-formats-plugins
  libqt6svg6
  tesseract-ocr-eng
  espeak-ng-data
  fonts-dejavu-core
  fonts-wqy-microhei)

# The whole installation, with the threshold plug-in in GStreamer's plug-in folder only (not
# also beside the program): one package, whose plug-in every GStreamer program finds.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL Unspecified QuillonThresholdFilter)

include(CPack)
