// Test seam of the whole-file writer: makes the next write fail at a chosen step, since permissions cannot
// make a write fail for a test running as root.
#pragma once

namespace kit::testing {

/// The steps of kit::WriteFileWhole, in the order it runs them.
enum class WriteStep { Create, Write, Flush, Rename };

/// The next kit::WriteFileWhole fails at step (the steps before it run, and it cleans up as for a real
/// failure); the switch then turns itself off.
void FailNextFileWrite(WriteStep step);
/// Turns a pending failure off.
void ClearFileWriteFailure();

}  // namespace kit::testing
