// The routine pieces the bundle manifest's sources name, for fuzz targets
// that only parse: the manifest's Build routine is never resumed there, so
// reaching any of these is a bug in the target.
#include <cstdlib>

#include "engine/routine.h"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle) noexcept { std::abort(); }
void detail::Wait::await_suspend(Routine::Handle) { std::abort(); }
void NextFrame::Begin() { std::abort(); }
bool NextFrame::Over() const { std::abort(); }

}  // namespace engine
