// A file written whole or not at all: the bytes go to a new file beside the
// target, which is then renamed over it. A symbolic link at the target is
// itself replaced, never written through nor its target created, and a
// failure (a full disk) leaves the target as it was, with no part-written
// file.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace savings {

// 0 when a file can be made in the folder of `path`, else the errno that
// says why not; checked before a long run, so that it fails at once.
int CheckReplaceable(const std::string& path);

// 0 when done, else the errno of the step that failed.
int ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace savings
