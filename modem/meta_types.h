/*
 * Declares the call that readies the modem types for queued signals.
 */
#pragma once

void register_modem_meta_types();
