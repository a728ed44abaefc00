/*
 * Numbers GPU contexts from a rising counter: the first gets 1, destruction reports 0, the next
 * gets 3.
 */
#include "engine/platform/gpu_context.h"

namespace engine {

namespace {
uint64_t s_Generation = 0;
uint64_t s_Counter = 0;
}  // namespace

void GpuContext::Created() { s_Generation = ++s_Counter; }
void GpuContext::Destroyed() {
  s_Generation = 0;
  ++s_Counter;
}
uint64_t GpuContext::Generation() { return s_Generation; }

}  // namespace engine
