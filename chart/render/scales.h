// Axis ranges, increments and the pixel factors.
#pragma once

void compute_scales(double x_lo, double y_lo, double x_hi, double y_hi,
                    double z_lo, double z_hi);
// Recomputes x_factor, y_factor, z_factor from doc's current ranges.
void compute_factors();
