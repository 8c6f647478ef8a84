/*
 * Builds fixture paths from a folder compiled in as a string literal macro.
 */
#include "support/Fixtures.h"

namespace testutil {

QString fixturesDir()
{
    return QStringLiteral(KORVANE_TEST_FIXTURES);
}

std::string fixturePath(const std::string& relative)
{
    return std::string(KORVANE_TEST_FIXTURES) + "/" + relative;
}

} // namespace testutil
