#pragma once

// The windows lay themselves out step by step, each step using the values that the steps
// before it left. A step that would give a negative size is skipped and the old value stays;
// the later steps still run.
void SetSizeUnlessNegative(int &size, int value);
