// Series construction: the table turned into drawable series by layout.
#pragma once

// Throws the old series away and builds them anew from doc, then the scales
// and the key.
void build_series();
