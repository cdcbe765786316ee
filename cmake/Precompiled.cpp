// The source of the precompiled headers' own targets (cmake/Tamdesk.cmake): they compile nothing else.
