#pragma once

// Every folder's meta types, once at start-up.
void register_meta_types();
