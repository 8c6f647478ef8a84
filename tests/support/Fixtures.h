#pragma once
// Where the tests' fixture files live in the source tree.
#include <QString>

#include <string>

namespace testutil {

// The fixtures folder, without a trailing slash. Only Fixtures.cpp knows the absolute path, so
// every other test file compiles the same in any checkout and is shared through the compiler cache.
QString fixturesDir();

// fixturesDir() + "/" + relative, as a path for standard streams.
std::string fixturePath(const std::string& relative);

} // namespace testutil
