#ifndef ATOMICWRITEFILE_H
#define ATOMICWRITEFILE_H

#include "Utils/FileVersion.h"

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

// Every file the engine writes for the user replaces the old one in one step:
// the new content goes to "<path>.tmp" in the same folder, every write is
// checked, the file is flushed and synced to the disk, and only then renamed
// over `path`. A `path` that is a symbolic link stays one: the file its links
// lead to is replaced, through a temporary file beside that file. A file
// without any write permission, or one the caller may not write, is not
// replaced, though the superuser could. On any failure `path` is left exactly
// as it was, the temporary file is removed (unless it was something the
// writer did not create, such as a folder of that name) and false is returned
// with the cause in `cause`:
//   "cannot open <file>.tmp for writing: <reason>"
//   "writing <file>.tmp failed: <reason>"
//   "cannot replace <path>: the file is read-only"
//   "cannot replace <path>: <reason>"
// or the cause the content writer gave; <file> is the file replaced.

// Streams the content into the temporary file. The stream is seekable, so a
// header can be written last. Returning false (with `cause` set) abandons the
// write; so does a stream left failed.
using AtomicContentWriter = std::function<bool(std::ostream& out, std::string& cause)>;

// `written`, when given, gets the version of the file put in place, taken
// from the file itself before it replaced the old one: a later look at the
// path that finds another version finds another program's write.
bool AtomicWriteFile(const std::string& path, const AtomicContentWriter& write, std::string& cause,
                     FileVersion* written = nullptr);
bool AtomicWriteFile(const std::string& path, std::string_view bytes, std::string& cause,
                     FileVersion* written = nullptr);

// Told the path of each file these writers have put in place, so that what
// was read from it before (a cached map or picture) is read again. One
// listener at a time; an empty one stops the telling.
using WrittenFileListener = std::function<void(const std::string& path)>;
void SetWrittenFileListener(WrittenFileListener listener);

// The temporary file a write to the file `path` goes through (a link's is
// the one beside the file it leads to).
std::string AtomicTemporaryPath(const std::string& path);

// Writes all of `bytes` to the open descriptor, retrying interrupted and
// partial writes. False with errno set when the descriptor refuses them.
bool WriteFully(int fd, std::string_view bytes);

#endif
