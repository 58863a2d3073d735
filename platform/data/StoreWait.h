// A clerk's action that waits on the store (another workstation's lock, a
// server still working on its answer, the pause before a unit runs again)
// keeps the windows painted and the busy cursor shown while it waits. The
// user's input waits its turn, as it does behind a busy program, and focus
// changes that the desktop makes meanwhile are not delivered: no handler of
// the program starts another action in the middle of this one.
#pragma once

class QEventLoop;

namespace storewait {

// Whether a wait on this thread keeps the windows painted: the
// application's own thread, once there is an application.
bool paints();

// Runs loop until it quits, the windows painted meanwhile.
void run(QEventLoop& loop);

// Waits ms: painting the windows where paints(), else sleeping.
void pause(int ms);

// Paints what is waiting to be painted when the action has gone ms or more
// without (a long run of short statements); nothing else is waited for.
void catchUp(int ms);

}  // namespace storewait
