#pragma once

// Registers the types that the tariff tables carry in signals (TariffRow).
void register_tariffs_meta_types();
