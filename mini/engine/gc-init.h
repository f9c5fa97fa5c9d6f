// The engine's side of the collector's start-up.
#pragma once

extern "C" {

// Hands the collector's card-table and nursery geometry to the back end,
// whose inline write barriers compile them in. Runs once the collector has
// started (the root domain exists) and before the first method compiles.
void mini_gc_init(void);
}
