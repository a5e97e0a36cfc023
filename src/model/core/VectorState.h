#pragma once

// Qt's painting leaves the upper halves of the AVX registers in use. Until
// they are cleared, each call into the maths library's VEX-coded sin and cos
// from our SSE code pays a state change: a motion path worked out after a
// redraw took five times as long. Trigonometry-heavy work calls this first;
// it costs a cycle, and nothing on processors without AVX.
void ClearUpperVectorState();
