# The Debian package, made by `cpack -G DEB` in a build configured with the
# prefix /usr (./scripts/package does both). One package holds the programs,
# the data and the input-method library with its header, so that
# `apt-get install ./voran_*.deb` needs nothing but Debian's own packages.
set(CPACK_PACKAGE_NAME voran)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "VORAN developers <dev@voran.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "induced astigmatism calculator for eye surgeons")
# The extended description; CPack puts the summary above it and marks the
# empty line as a paragraph break.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "From keratometry readings taken before and after an eye operation and the
direction from which it was performed, VORAN works out the astigmatism the
operation induced, as sphere, cylinder and axis, and the change of power
with the wound and against it. The surgeon types seven readings into a
fixed form and reads the report on the same screen.

voran-series summarises a whole series of cases from the calculator's case
log, with double-angle plots and cumulative charts, and prints it all as one
PDF report, from the desktop's menu too.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Libraries from dpkg-shlibdeps; the launcher's font finding needs fc-match
# and a monospaced face.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fontconfig, fonts-dejavu-core")
# The series report's menu entry opens the report with xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
# A shlibs file, so that programs built against the input-method library
# depend on this package.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
# The loader's cache is renewed by dpkg's ldconfig trigger.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/data/package/triggers)
include(CPack)
