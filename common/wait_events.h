#pragma once

// A short pause that keeps the window answering: a nested event loop that turns for `ms`
// milliseconds. Meant for the few fixed pauses a device needs between two steps; a wait for an
// answer goes through a signal instead. A pause of 0 or less does not wait.
void wait_events(int ms);
