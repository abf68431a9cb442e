#pragma once

#include <string>

// The peak resident memory, in bytes, of a child process that loads the body, meshes it to about so many triangles and
// copies them out. The child starts with this process's memory, so ask before any other work.
double PeakBytesOfMeshing(const std::string& body, int triangles);
