// What a fit shows when its run did not settle: a "Warning" box with the
// text, or in script mode no box and the text as the last console line.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "platform/intercept.h"

namespace peakstest {

inline void expectFitWarning(bool script, std::size_t boxesBefore, const std::string& lastLine,
                             const std::string& text) {
    namespace intercept = platform::intercept;
    if (!script) {
        ASSERT_EQ(intercept::Boxes().size(), boxesBefore + 1);
        EXPECT_EQ(intercept::Boxes().back().caption, "Warning");
        EXPECT_EQ(intercept::Boxes().back().text, text);
    } else {
        // In a script the same text goes to the log, and no box stops the run.
        EXPECT_EQ(intercept::Boxes().size(), boxesBefore);
        EXPECT_EQ(lastLine, text);
    }
}

}  // namespace peakstest
