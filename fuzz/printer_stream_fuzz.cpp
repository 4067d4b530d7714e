// Feeds arbitrary bytes to the printer-stream interpreter and the preview: a
// stream it cannot follow is refused with a place inside it; one it follows
// is painted page after page, each page the planned size, its memory no more
// than the rows its dots reach, and the first page written as a PNG.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_memory_limit.h"
#include "printer/escp_interpreter.h"
#include "printer/preview_page.h"
#include "printer/preview_png.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    limit_fuzz_memory(argc, argv, "1024", "512");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PreviewPlan plan;
    std::string reason;
    if (!plan_preview(data, size, plan, reason)) {
        EscpSummary summary;
        if (reason.empty()) std::abort();
        if (!interpret_escp(data, size, PinSet::NINE, [](const DotBlock&) {}, summary) && summary.error_offset >= size)
            std::abort();
        return 0;
    }
    if (plan.pages == 0 || plan.page_height == 0 || plan.height > plan.pages * plan.page_height) std::abort();
    size_t seen = 0;
    const bool painted = paint_preview(data, size, plan, [&](const PreviewPage& page, size_t index) {
        if (index != seen++ || page.width != plan.width || page.rows() > page.height) std::abort();
        if (page.height != (index + 1 < plan.pages ? plan.page_height : plan.height - index * plan.page_height))
            std::abort();
        if (index == 0) {
            FILE* sink = std::fopen("/dev/null", "wb");
            std::string why;
            if (sink && !write_preview_png(sink, page, why)) std::abort();
            if (sink) std::fclose(sink);
        }
        return index < 8;  // the rest of a long stream is more of the same
    });
    if (painted != (plan.pages <= 8) || seen != std::min<size_t>(plan.pages, 9)) std::abort();
    return 0;
}
