// The stand-in engine's settings (fake-engine-services.cpp).
#pragma once

// The stand-in break policy's answer for every method (true unless a test
// sets it; a test that sets it restores it).
extern bool fake_break_policy_inserts;
