#pragma once

// Registers the signal argument types of the settings forms (uint8_t of send_push).
void register_pages_settings_meta_types();
