// A seam for timing a launch from outside the process: with QUILLMOOR_FIRST_PRESENT_FD=<descriptor> in the
// environment (an inherited pipe's write end), the first presented frame writes one byte there and closes
// it. Without the variable nothing happens. Main thread only.
#pragma once

namespace kit::detail {

// Called after every present; only the first of a process signals.
void NoteFramePresented();

}  // namespace kit::detail
