# The layer order of the system, lowest first. A folder of a layer includes only
# headers of its own folder and of the folders before it in this list; the check
# below (run by the build and by the tests) refuses any other include, naming the file
# and the line. The platform layers come first; libVOK is put together from the folders
# from kit on, each its own library, and library/ assembles them into one module.
set(VOK_LAYER_ORDER
    win32
    sound3d
    render3d
    kit
    picture
    vrml
    world3d
    shell
    plugin
    library
    host)

# The folders whose libraries make up libVOK, lowest first.
set(VOK_LIBRARY_LAYERS kit picture vrml world3d shell plugin)
