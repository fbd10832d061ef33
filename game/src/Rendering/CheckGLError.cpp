/*
 * Takes one pending OpenGL error and prints its name, a short explanation and the place passed in
 * by the caller; with no error pending it prints nothing.
 */
#include "Rendering/CheckGLError.h"

#include "Utils/Diagnostics.h"

#include <SFML/OpenGL.hpp>

#include <cstring>

void CheckGLError(const char* file, int line)
{
    // Reading the error also resets its flag, so an error left by an earlier unchecked call is
    // reported here against this caller's line.
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR)
        return;

    const char* name = "unknown error";
    const char* description = "no description";
    switch (error)
    {
    case GL_INVALID_ENUM:
        name = "GL_INVALID_ENUM";
        description = "an unacceptable value has been specified for an enumerated argument";
        break;
    case GL_INVALID_VALUE:
        name = "GL_INVALID_VALUE";
        description = "a numeric argument is out of range";
        break;
    case GL_INVALID_OPERATION:
        name = "GL_INVALID_OPERATION";
        description = "the specified operation is not allowed in the current state";
        break;
    case GL_STACK_OVERFLOW:
        name = "GL_STACK_OVERFLOW";
        description = "this command would cause a stack overflow";
        break;
    case GL_STACK_UNDERFLOW:
        name = "GL_STACK_UNDERFLOW";
        description = "this command would cause a stack underflow";
        break;
    case GL_OUT_OF_MEMORY:
        name = "GL_OUT_OF_MEMORY";
        description = "there is not enough memory left to execute the command";
        break;
    default:
        break;
    }

    // A null file becomes an empty name. Each slash of either kind moves the start past itself, so
    // "src/Rendering/a.cpp" prints as "a.cpp".
    const char* fileName = file ? file : "";
    for (const char* p = fileName; *p; ++p)
        if (*p == '/' || *p == '\\')
            fileName = p + 1;
    Diagnostics::Printf("An internal OpenGL call failed in %s (%d) : %s, %s\n", fileName, line, name,
                        description);
}
