#ifndef CHECKGLERROR_H
#define CHECKGLERROR_H

// Reports the pending OpenGL error, if any, on the standard error stream with
// the file name (without its folders) and line of the caller.
void CheckGLError(const char* file, int line);

#endif
