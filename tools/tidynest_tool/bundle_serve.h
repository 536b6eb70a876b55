// Serving a bundle folder over HTTP for trying downloads out: every file
// below the folder at its relative path, with byte ranges (resumed
// downloads) and Last-Modified. Paths that would leave the folder are
// refused. Runs until interrupted.
#pragma once

#include <ostream>
#include <string>

// 0 after a clean stop; 1 (with a message on `err`) when it cannot serve.
// With `dropAfter` >= 0 the first file longer than that is cut after that
// many bytes, once (for trying a resumed download).
int ServeBundles(const std::string& folder, const std::string& host, int port, long dropAfter,
                 std::ostream& out, std::ostream& err);
