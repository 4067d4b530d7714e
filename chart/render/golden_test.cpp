// Whole charts from the example data files, compared pixel by pixel with
// reference pictures in chart/render/testdata.
#include <gtest/gtest.h>

#include <functional>

#include "chart/document/reader.h"
#include "chart/render/golden_testing.h"
#include "chart/render/key.h"
#include "chart/render/redraw.h"
#include "chart/render/render_testing.h"
#include "chart/render/series.h"
#include "chart/render/settle.h"

namespace {
// Draws example data files on a test display and compares each screen with its stored picture. For
// each case, show opens the display, resets the shared chart state, reads the file, settles the
// chart and draws it; a case with a change is then altered and drawn again. The test compares the
// result, and the fixture's TearDown clears the shared state for the next case.
struct GoldenCase {
    const char* name;
    const char* data_file;
    const char* display;
    std::function<void()> change;   // then redrawn; null: as the file draws it
};

void show(const GoldenCase& c)
{
    graphics_term();
    ASSERT_TRUE(open_test_display(c.display));
    const double pixel_aspect =
        display_type == DISPLAY_CGAHIRES ? 2.4 : display_mode->pixel_height / display_mode->pixel_width;
    set_geometry_for_display(pixel_aspect);
    free_series_list();
    reset_document();
    // build_key leaves the key's place alone unless keypos is 1 to 5, so a place from an earlier
    // case would otherwise persist.
    key_col = 10;
    key_row = 15;
    FILE* f = std::fopen(source_path(c.data_file).c_str(), "r");
    ASSERT_NE(f, nullptr) << c.data_file;
    GivenValues given;
    const char* message = parse_data_file(f, given);
    std::fclose(f);
    ASSERT_EQ(message, nullptr) << message;
    settle_chart(given);
    redraw_chart();
    // The change comes after a full drawing, so these cases also cover redrawing over an existing
    // chart.
    if (c.change) {
        c.change();
        redraw_chart();
    }
}

// Lets GoogleTest print a readable name instead of the struct's raw bytes.
void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

const GoldenCase golden_cases[] = {
    {"graph_me", "examples/GRAPH.ME", "VGA12", nullptr},
    {"graph_me_3d", "examples/GRAPH.ME", "VGA12", [] { doc.threed = 1; }},
    {"graph_me_exchanged_herc", "examples/GRAPH.ME", "HERC",
     [] {
         // The series are built again because the layout they are built from has changed.
         doc.layout = LAYOUT_GCR;
         doc.keypos = 1;
         build_series();
     }},
    {"scatter_xy", "examples/scatter.dat", "VGA12", nullptr},
    {"scatter_xy_3d", "examples/scatter.dat", "VGA12", [] { doc.threed = 1; }},
    {"lines_3d", "examples/lines3d.dat", "VGA12", nullptr},
    {"columns_shade", "examples/columns.dat", "VGA12", nullptr},
};

class Golden : public ::testing::TestWithParam<GoldenCase> {
protected:
    void TearDown() override
    {
        free_series_list();
        reset_document();
        graphics_term();
    }
};
}  // namespace

TEST_P(Golden, ChartMatchesItsReferencePicture)
{
    show(GetParam());
    const std::string problem = compare_with_golden(GetParam().name);
    EXPECT_EQ(problem, "");
}

// The name is both the test's suffix and the picture's file name, so it must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Examples, Golden, ::testing::ValuesIn(golden_cases),
                         [](const auto& info) { return std::string(info.param.name); });
