#pragma once

// Core OpenGL 3.3 entry points, exported directly by the system GL library.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
