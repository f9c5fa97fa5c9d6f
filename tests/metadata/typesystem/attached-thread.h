// A test thread registered with the collector and given a handle stack, as a
// managed thread is, running its body inside one handle frame.
#pragma once

#include <functional>
#include <thread>

#include "fake-sgen-client.h"
#include "metadata/objects/handles.h"

namespace ts_test {

inline std::thread attached(std::function<void()> body) {
  return std::thread([body = std::move(body)] {
    fake_sgen::attach_thread();
    {
      VexaHandleFrame frame;
      body();
    }
    fake_sgen::detach_thread();
  });
}

}  // namespace ts_test
