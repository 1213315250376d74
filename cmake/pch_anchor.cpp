// The one source of the target that compiles the shared precompiled standard headers (cmake/precompiled.cmake).
