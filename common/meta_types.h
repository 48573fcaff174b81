#pragma once

// Registers the value types common/ declares, so that they travel in queued signals and
// signal spies.
void register_common_meta_types();
