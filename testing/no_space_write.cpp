// Preloaded into a run of savings by a test (LD_PRELOAD): every write(2) to
// a descriptor above 2 fails with ENOSPC, as on a full disk. Standard output
// and standard error, and whatever does not call write(2), are untouched.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>

extern "C" ssize_t write(int fd, const void* data, size_t size) {
  if (fd > 2) {
    errno = ENOSPC;
    return -1;
  }
  using Write = ssize_t (*)(int, const void*, size_t);
  static auto real = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
  return real(fd, data, size);
}
