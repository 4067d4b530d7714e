// Axis ranges, increments and the pixel factors.
#pragma once

// The depth range of 3d drawing and its step (never shown or saved).
extern float minz, maxz, zinc;
// Pixels per data unit; z is measured along the width of the plot.
extern float x_factor, y_factor, z_factor;

// Widens each range outward to whole multiples of a power-of-ten increment
// chosen from its size, stores ranges and increments, then the factors.
void compute_scales(double x_lo, double y_lo, double x_hi, double y_hi,
                    double z_lo, double z_hi);
// Recomputes x_factor, y_factor, z_factor from doc's current ranges.
// An empty range gives a factor of 0 rather than a division by zero.
void compute_factors();
