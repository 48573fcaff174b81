#pragma once

// Registers the value types connection/ declares.
void register_connection_meta_types();
